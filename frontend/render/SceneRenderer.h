#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "frontend/gl/GpuMesh.h"
#include "frontend/gl/ShaderProgram.h"
#include "frontend/render/MeshLibrary.h"
#include "frontend/render/Palette.h"

namespace engine {
class Camera;
class Collider;
class Engine;
class GameObject;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Skeleton;
}  // namespace engine

namespace frontend {

class BodyPoseHistory;

// Counts of one frame's drawing.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int particles = 0;
};

// Draws the 3D world the engine holds, as the main camera sees it:
//   - an object with a mesh renderer draws its model (MeshLibrary), lit, in its material colour; one
//     with a renderer but no model draws its colliders (and those of its children that have no
//     renderer of their own) in that colour; a mesh renderer with a bone draws where its bone stands
//     (a character's skin dresses the limbs of its skeleton, which the animation poses while it lives
//     and the physics moves once it lies as a ragdoll);
//   - cut pieces draw their own closed convex meshes, in their renderer's colour if they have one; the
//     level's static colliders that no renderer claims draw as the ground, the finish trigger as a
//     chequered line;
//   - one directional light (the level theme's) casts shadows: what moves (the hero, the enemies, the
//     weapon, cut pieces, props) is drawn into a shadow map from the light, over a square of the
//     level around where the camera looks, and the lit surfaces behind it keep only their ambient
//     light; characters (objects with a skeleton) also get a faint round contact shadow below them,
//     below their hips once they lie as ragdolls;
//   - distance fog in the theme's colour hides the far end of the track;
//   - particles draw as camera-facing quads, line renderers as ribbons facing the camera.
// Moving bodies are drawn between their last two physics steps (BodyPoseHistory). Everything of one
// mesh is one instanced draw; a warm frame allocates nothing.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();

  // False with `error` set when the shaders do not build.
  bool Init(const std::string& meshFolder, std::string* error);
  void Draw(engine::Engine& engine, int width, int height, RenderStats& stats);

  // The colours of the last frame drawn (its level's theme, or the default ones).
  const Palette& Colors() const { return palette_; }
  MeshLibrary& Meshes() { return *meshes_; }

 private:
  struct Item {
    std::uint32_t key;  // transparent flag in the top bit, then the mesh index
    MeshInstance instance;
  };
  struct FlatVertex {
    engine::Vec3 position;
    engine::Vec2 uv;  // x below -0.5: no round mask
    engine::Vec4 color;
  };

  void Collect(engine::GameObject& go);
  void AddColliders(engine::GameObject& go, const engine::Vec4& color, bool root);
  void AddCollider(const engine::Collider& collider, const engine::Mat4& world, const engine::Vec4& color);
  void AddMesh(int mesh, const engine::Mat4& model, const engine::Vec4& color);
  void AddGround(const engine::Collider& collider, const engine::Mat4& world, const engine::Vec4& color);
  void AddFinish(const engine::Collider& collider, const engine::Mat4& world);
  // A part of a character's skin, drawn where its bone stands (`mesh` -1: no model for it).
  void AddPart(const engine::MeshRenderer& part, int mesh, const engine::Vec4& color);
  void AddShadow(const engine::Skeleton& skeleton);
  void PlaceShadows();
  void AddParticles(const engine::ParticleSystem& particles);
  void AddLine(const engine::LineRenderer& line, const engine::Mat4& world);
  void Quad(const engine::Vec3& centre, const engine::Vec3& right, const engine::Vec3& up, const engine::Vec4& color,
            bool round);
  engine::Mat4 DrawnWorld(engine::GameObject& go);

  void UploadItems(RenderStats& stats);
  void PlaceLight();
  void DrawShadowMap(RenderStats& stats);
  void DrawSky();
  void DrawItems(RenderStats& stats);
  void DrawFlat(const std::vector<FlatVertex>& vertices, const std::vector<std::uint32_t>& indices, bool additive,
                RenderStats& stats);

  Palette palette_;
  const engine::GameObject* arena_ = nullptr;  // the active theme's finish arena
  std::unique_ptr<MeshLibrary> meshes_;
  ShaderProgram lit_;
  ShaderProgram shadow_;
  ShaderProgram flat_;
  ShaderProgram sky_;
  ShaderProgram depth_;
  GLuint shadowFramebuffer_ = 0, shadowDepth_ = 0;
  bool shadowsOn_ = false;  // the shadow map could be made
  bool casting_ = true;     // what is added now casts a shadow
  engine::Mat4 lightMatrix_{1.0f};
  int box_ = -1, sphere_ = -1, cylinder_ = -1, quad_ = -1;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint skyVao_ = 0;
  GLuint flatVao_ = 0, flatVbo_ = 0, flatIbo_ = 0;
  size_t flatVertexCapacity_ = 0, flatIndexCapacity_ = 0;
  GpuMesh pieces_;

  // This frame's work, kept between frames so that a warm frame allocates nothing.
  engine::Engine* engine_ = nullptr;
  engine::Ref<engine::Camera> camera_;
  const BodyPoseHistory* history_ = nullptr;
  float alpha_ = 1.0f;
  engine::Vec3 cameraPosition_{0.0f};
  engine::Vec3 cameraRight_{1, 0, 0};
  engine::Vec3 cameraUp_{0, 1, 0};
  engine::Mat4 viewProjection_{1.0f};
  std::vector<Item> items_;
  std::vector<Item> shadows_;
  std::vector<engine::Vec3> shadowFeet_;
  std::vector<engine::Bounds> grounds_;
  std::vector<MeshInstance> upload_;
  MeshData pieceData_;
  std::vector<FlatVertex> flatVertices_;
  std::vector<std::uint32_t> flatIndices_;
};

}  // namespace frontend
