/*
 * Draws one frame of the engine's scene with OpenGL. Draw walks the engine's objects and Collect
 * turns them into mesh instances, cut-piece triangles and flat quads, kept in lists that are
 * emptied and refilled for each frame with a camera. UploadItems then sorts the instances and puts
 * them into one buffer, and the shadow pass and the lit pass both address that buffer by position
 * in the lists, so the lists must not change after the upload. Palette, camera vectors and the
 * casting_ flag are shared state that the collecting methods read, so Draw sets them before the
 * walk. Init must have succeeded before Draw is called, with the same GL context current.
 */
#include "frontend/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LevelTheme.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ThemeLibrary.h"
#include "engine/slicer/SliceableObject.h"
#include "engine/ui/Canvas.h"
#include "frontend/render/BodyPoseHistory.h"
#include "frontend/render/PrimitiveMeshes.h"
#include "frontend/render/SceneShaders.h"

namespace frontend {

namespace {

// The highest bit of an item's key: when items are sorted by key, the see-through ones come after
// all the opaque ones, which DrawItems relies on.
constexpr std::uint32_t kTransparent = 1u << 31;
constexpr std::uint32_t kNoShadow = 1u << 30;  // drawn, but casts no shadow (the ground, the finish line)
// The low 30 bits, which hold the mesh index once both flags are masked off.
constexpr std::uint32_t kMeshBits = kNoShadow - 1;
constexpr int kShadowMapSize = 1024;
// Half the side of the covered square: 48 m over 1024 texels makes a texel of about 0.047 m.
constexpr float kShadowRadius = 24.0f;  // metres of the level around the focus that the map covers
// How far below y = 0 Draw lays the large plane under the level.
constexpr float kWaterDepth = 2.5f;

// A material named theme/accent, theme/accentDark or theme/arena draws in the level theme's colour of
// that name (the finish's box), keeping its own alpha; any other in its own colour.
engine::Vec4 ColorOf(const engine::Renderer& r, const Palette& palette) {
  // A renderer without a material is drawn white.
  const engine::Material* m = r.DrawnMaterial();
  if (!m) return engine::Vec4(1.0f);
  const std::string& name = m->name;
  // The prefix is 6 characters long, so a longer name has something after the slash. An unknown
  // name such as theme/other finds no themed colour and falls through to the material's own.
  if (name.size() > 6 && name.compare(0, 6, "theme/") == 0) {
    const engine::Vec4* themed = name == "theme/accent"       ? &palette.finishLight
                                 : name == "theme/accentDark" ? &palette.finishDark
                                 : name == "theme/arena"      ? &palette.arena
                                                              : nullptr;
    // Only red, green and blue come from the theme. The material's alpha stays, and with it the
    // choice between the opaque and the see-through batches.
    if (themed) return engine::Vec4(engine::Vec3(*themed), m->color.a);
  }
  return m->color.ToVec4();
}

// glUniform3f writes to the program in use, so `p` must be made current before this is called.
void SetVec3(const ShaderProgram& p, const char* name, const engine::Vec3& v) {
  glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

// Handles that are still 0 are skipped, so this also works after an Init that stopped early. The
// GL context must still be current here.
SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (flatVao_) glDeleteVertexArrays(1, &flatVao_);
  if (flatVbo_) glDeleteBuffers(1, &flatVbo_);
  if (flatIbo_) glDeleteBuffers(1, &flatIbo_);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
}

// Stops at the first program that does not build, with meshes_ still unset; Draw uses meshes_
// without a check, so it must not run after a false. A missing shadow map, by contrast, only
// clears shadowsOn_ and does not fail Init.
bool SceneRenderer::Init(const std::string& meshFolder, std::string* error) {
  if (!lit_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
  if (!shadow_.Build(shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
  if (!flat_.Build(shaders::kFlatVertex, shaders::kFlatFragment, error)) return false;
  if (!sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  if (!depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
  // The shadow map: a depth texture that compares as it is sampled. Without it the light casts no
  // shadow, and everything else is drawn as before.
  glGenTextures(1, &shadowDepth_);
  glBindTexture(GL_TEXTURE_2D, shadowDepth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // In this mode a lookup answers the result of comparing a reference depth with the stored one,
  // not the depth itself. The LEQUAL below makes a point lit when it is no farther from the light
  // than what the map holds.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The caller's framebuffer may not be 0, so it is remembered and bound again after the shadow
  // framebuffer is set up.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has depth but no colour attachment, so colour drawing and reading are switched
  // off; some GL versions would otherwise report it incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowsOn_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  meshes_ = std::make_unique<MeshLibrary>(meshFolder);
  // The built-in shapes live in the same library as the model files, so an item can name either
  // kind by a plain index.
  box_ = meshes_->Add(MakeBox());
  sphere_ = meshes_->Add(MakeSphere());
  cylinder_ = meshes_->Add(MakeCylinder());
  quad_ = meshes_->Add(MakeGroundQuad());
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &flatVao_);
  glGenBuffers(1, &flatVbo_);
  glGenBuffers(1, &flatIbo_);
  // The element buffer binding is recorded in the vertex array, so binding flatVao_ alone brings
  // flatIbo_ back in DrawFlat.
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIbo_);
  // Locations 0, 1 and 2 are position, uv and colour; a change to FlatVertex or to the flat
  // shader's inputs has to be matched here.
  const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glBindVertexArray(0);
  // clear() keeps a vector's capacity, so once these have grown to fit the scene, frames refill
  // them without allocating.
  items_.reserve(1024);
  shadows_.reserve(256);
  shadowFeet_.reserve(256);
  grounds_.reserve(64);
  upload_.reserve(1024);
  flatVertices_.reserve(4096);
  flatIndices_.reserve(6144);
  return true;
}

// Answers the matrix an object is drawn with: its world matrix, moved by the pose history's
// correction for the body that carries it. An object with no body of its own, under a parent with
// an enabled non-kinematic one, gets the parent's correction and so stays attached to it.
engine::Mat4 SceneRenderer::DrawnWorld(engine::GameObject& go) {
  const engine::Mat4& world = go.transform().LocalToWorld();
  if (!history_) return world;
  // The body that moves the object: the first one switched on, from the object up (a living
  // character's limbs have bodies that are off: the character's own body carries them).
  for (const engine::Transform* t = &go.transform(); t; t = t->Parent()) {
    auto* body = t->gameObject().GetComponent<engine::Rigidbody>();
    if (!body || !body->Enabled()) continue;
    // A kinematic body ends the search too: its object is drawn where the transform says, and
    // bodies further up are not asked.
    if (body->IsKinematic()) return world;
    // The correction stands on the left, so it applies in world space, after the object's own
    // placement.
    return history_->Correction(t->gameObject(), alpha_) * world;
  }
  return world;
}

// Queues one instance. The key packs mesh and flags: mesh 3 with alpha 0.5 while casting_ is true
// gives 0x80000003, and the same mesh opaque while casting_ is false gives 0x40000003. `mesh` must
// be a real index, since -1 would set both flag bits.
void SceneRenderer::AddMesh(int mesh, const engine::Mat4& model, const engine::Vec4& color) {
  Item item;
  item.key = static_cast<std::uint32_t>(mesh) | (color.a < 0.999f ? kTransparent : 0u) | (casting_ ? 0u : kNoShadow);
  item.instance.model = model;
  item.instance.color = color;
  items_.push_back(item);
}

// Queues a collider's shape as unit meshes scaled to its size. `world` is the object's matrix; the
// shape's own centre is added in the object's local space.
void SceneRenderer::AddCollider(const engine::Collider& collider, const engine::Mat4& world,
                                const engine::Vec4& color) {
  const engine::ColliderShape shape = collider.Shape();
  const engine::Mat4 at = glm::translate(world, shape.center);
  switch (shape.kind) {
    case engine::ColliderShape::Kind::Box:
      AddMesh(box_, glm::scale(at, shape.size), color);
      break;
    case engine::ColliderShape::Kind::Sphere:
      // The sphere mesh has diameter 1, so the scale is twice the radius.
      AddMesh(sphere_, glm::scale(at, engine::Vec3(2.0f * shape.radius)), color);
      break;
    case engine::ColliderShape::Kind::Capsule: {
      // A cylinder and two balls, along the capsule's axis.
      engine::Mat4 axis(1.0f);
      // The cylinder mesh runs along Y. These turns take +Y to +X for direction 0 and +Y to +Z for
      // direction 2; any other direction keeps Y.
      if (shape.direction == 0) axis = glm::rotate(axis, glm::radians(-90.0f), engine::Vec3(0, 0, 1));
      if (shape.direction == 2) axis = glm::rotate(axis, glm::radians(90.0f), engine::Vec3(1, 0, 0));
      const engine::Mat4 base = at * axis;
      const float d = 2.0f * shape.radius;
      // The height includes both round ends. Height 2 with radius 0.5 leaves a body of 1 and balls
      // centred at -0.5 and 0.5. When the height is no more than the diameter, the body is 0, no
      // cylinder is added and both balls sit at the centre.
      const float body = std::max(shape.height - d, 0.0f);
      if (body > 0.0f) AddMesh(cylinder_, glm::scale(base, engine::Vec3(d, body, d)), color);
      for (float end : {-0.5f, 0.5f}) {
        AddMesh(sphere_, glm::scale(glm::translate(base, engine::Vec3(0.0f, end * body, 0.0f)), engine::Vec3(d)),
                color);
      }
      break;
    }
    // A hull is drawn as the box around its points, not as its true shape. The points are placed
    // with `world` directly, without shape.center.
    case engine::ColliderShape::Kind::ConvexHull: {
      if (shape.points.empty()) break;
      engine::Vec3 lo = shape.points[0], hi = shape.points[0];
      for (const engine::Vec3& p : shape.points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      AddMesh(box_, glm::scale(glm::translate(world, 0.5f * (lo + hi)), hi - lo), color);
      break;
    }
  }
}

// Draws the solid colliders of an object and its children in one colour, for a renderer that has
// no model. The walk stops at an inactive object and at a child with a renderer, which Collect
// draws by itself; `root` exempts the starting object from that second test, as it is the one with
// the renderer.
void SceneRenderer::AddColliders(engine::GameObject& go, const engine::Vec4& color, bool root) {
  if (!go.ActiveInHierarchy()) return;
  if (!root && go.GetComponent<engine::Renderer>()) return;  // draws itself
  bool any = false;
  engine::Mat4 world(1.0f);
  for (const auto& c : go.Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    auto* collider = engine::ComponentCast<engine::Collider>(c.get());
    if (!collider || collider->IsTrigger()) continue;
    // Worked out at the first collider that counts, so objects without one skip the walk up their
    // parents.
    if (!any) world = DrawnWorld(go);
    any = true;
    AddCollider(*collider, world, color);
  }
  for (engine::Transform* child : go.transform().Children()) AddColliders(child->gameObject(), color, false);
}

// Draws a ground collider and, if it is a box, two thin strips along its top at both ends of local
// x, running its full length in z.
void SceneRenderer::AddGround(const engine::Collider& collider, const engine::Mat4& world, const engine::Vec4& color) {
  AddCollider(collider, world, color);
  // A darker rim round the top of a box: the path's edge.
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    const engine::Vec3 size = box->Size();
    const engine::Mat4 at = glm::translate(world, box->Center());
    // The lengths of the matrix columns are the object's scale along its axes. Dividing by them
    // keeps the rim 0.12 m wide and 0.04 m thick in the world, however the box is stretched; the
    // 1e-3 floor prevents a division by zero.
    const engine::Vec3 scale(glm::length(engine::Vec3(world[0])), glm::length(engine::Vec3(world[1])),
                             glm::length(engine::Vec3(world[2])));
    const float rim = 0.12f;
    for (float side : {-1.0f, 1.0f}) {
      // Puts the strip's outer side flush with the box's side. With size 1 and scale 4 the strip
      // is 0.03 wide in local units and its centre lies at 0.5 - 0.015 = 0.485.
      const float x = side * (0.5f * size.x - 0.5f * rim / std::max(scale.x, 1e-3f));
      const engine::Mat4 edge =
          glm::scale(glm::translate(at, engine::Vec3(x, 0.5f * size.y, 0.0f)),
                     engine::Vec3(rim / std::max(scale.x, 1e-3f), 0.04f / std::max(scale.y, 1e-3f), size.z));
      AddMesh(box_, edge, palette_.groundEdge);
    }
  }
}

// Lays a chequered line of 10 by 2 flat tiles on the bottom of a trigger's world bounds. The
// bounds follow the world axes, so the line does too, even for a turned trigger. Bounds 5 m wide
// and 2 m deep give tiles of 0.5 by 1 m.
void SceneRenderer::AddFinish(const engine::Collider& collider, const engine::Mat4& world) {
  const engine::Bounds b = collider.WorldBounds();
  (void)world;
  const engine::Vec3 lo = b.min, hi = b.max;
  const int across = 10;
  const float width = (hi.x - lo.x) / static_cast<float>(across);
  // Two rows share the depth. A trigger thinner than 0.5 m still gets rows of 0.25 m, counted from
  // its near side in z.
  const float depth = std::max(hi.z - lo.z, 0.5f) / 2.0f;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < across; ++i) {
      const engine::Vec3 centre(lo.x + (static_cast<float>(i) + 0.5f) * width, lo.y + 0.02f,
                                lo.z + (static_cast<float>(row) + 0.5f) * depth);
      const engine::Mat4 m = glm::scale(glm::translate(engine::Mat4(1.0f), centre), engine::Vec3(width, 0.04f, depth));
      // Column plus row, odd or even, alternates the colours both along a row and between the
      // rows.
      AddMesh(box_, m, (i + row) % 2 ? palette_.finishDark : palette_.finishLight);
    }
  }
}

// Draws a renderer that hangs on a bone. Its place is the bone's drawn matrix times its own local
// one, so it follows the bone's body correction whatever the part's own parent is. A missing or
// inactive bone hides the part.
void SceneRenderer::AddPart(const engine::MeshRenderer& part, int mesh, const engine::Vec4& color) {
  engine::GameObject* bone = part.Bone();
  if (!bone || !bone->ActiveInHierarchy()) return;
  const engine::Mat4 boneWorld = DrawnWorld(*bone);
  if (mesh < 0) {
    // No model (logged once): the bone's own volumes stand in for it, as far as they are switched on.
    for (const auto& c : bone->Components()) {
      auto* collider = engine::ComponentCast<engine::Collider>(c.get());
      if (collider && !collider->IsDestroyed() && collider->Enabled() && !collider->IsTrigger()) {
        AddCollider(*collider, boneWorld, color);
      }
    }
    return;
  }
  const engine::Transform& t = part.transform();
  // Scale applies first, then rotation, then translation, the usual order for a local transform.
  const engine::Mat4 local = glm::scale(
      glm::translate(engine::Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()), t.LocalScale());
  AddMesh(mesh, boneWorld * local, color);
}

// Only notes where a character's shadow belongs. PlaceShadows finds the ground for it later,
// because grounds_ is complete only after the whole walk.
void SceneRenderer::AddShadow(const engine::Skeleton& skeleton) {
  // Under the character while it stands; under its hips (the first limb) once it lies as a ragdoll.
  engine::GameObject* at = skeleton.gameObject();
  if (const auto* ragdoll = skeleton.GetComponent<engine::Ragdoll>(); ragdoll && ragdoll->HasTakenOver()) {
    at = nullptr;
    for (const auto& limb : ragdoll->Limbs()) {
      if (engine::Rigidbody* body = limb.Get(); body && body->Enabled()) {
        at = body->gameObject();
        break;
      }
    }
    // A ragdoll with no enabled limb body gets no shadow.
    if (!at) return;
  }
  // The fourth column of the matrix is the world position.
  shadowFeet_.push_back(engine::Vec3(DrawnWorld(*at)[3]));
}

// Turns the noted feet into blob shadows. It must run after all objects are collected and before
// UploadItems, which copies shadows_ into the buffer.
void SceneRenderer::PlaceShadows() {
  // Each shadow lies on the highest ground top below the feet (the level's ground as drawn this frame);
  // with none below, there is no shadow (the figure is falling off the level).
  for (const engine::Vec3& feet : shadowFeet_) {
    float top = -1e9f;
    for (const engine::Bounds& g : grounds_) {
      if (feet.x < g.min.x || feet.x > g.max.x || feet.z < g.min.z || feet.z > g.max.z) continue;
      // A top up to 0.5 m above the feet still counts, so feet slightly sunk into the ground keep
      // their shadow. With feet at 0.3 and tops at 0 and 0.6, both pass and 0.6 wins.
      if (g.max.y <= feet.y + 0.5f) top = std::max(top, g.max.y);
    }
    // The starting value is still there, so no ground was found.
    if (top < -1e8f) continue;
    // The shadow widens and fades as the feet rise: at 3 m it is 1.3 + 0.45 = 1.75 m wide with
    // half its alpha, and from 6 m up its alpha is 0.
    const float height = std::max(feet.y - top, 0.0f);
    const float size = 1.3f + 0.15f * height;
    Item item;
    item.key = static_cast<std::uint32_t>(quad_);
    // Lifted 0.015 m so that it does not share a plane with the ground and flicker.
    item.instance.model = glm::scale(glm::translate(engine::Mat4(1.0f), engine::Vec3(feet.x, top + 0.015f, feet.z)),
                                     engine::Vec3(size, 1.0f, size));
    item.instance.color = palette_.shadow;
    if (shadowsOn_) item.instance.color.a *= 0.55f;  // the light's own shadow does the rest
    item.instance.color.a *= std::clamp(1.0f - height / 6.0f, 0.0f, 1.0f);
    shadows_.push_back(item);
  }
}

// Adds two triangles to the flat list. `right` and `up` reach from the centre to the sides, so
// they are half the width and height. The uv runs from -1 to 1 across a round quad and is 0 at all
// four corners of a plain one.
void SceneRenderer::Quad(const engine::Vec3& centre, const engine::Vec3& right, const engine::Vec3& up,
                         const engine::Vec4& color, bool round) {
  // Indices count from the quad's first vertex: with 8 vertices already listed they are 8, 9, 10
  // and 8, 10, 11.
  const auto base = static_cast<std::uint32_t>(flatVertices_.size());
  const float r = round ? 1.0f : 0.0f;
  flatVertices_.push_back({centre - right - up, {-r, -r}, color});
  flatVertices_.push_back({centre + right - up, {r, -r}, color});
  flatVertices_.push_back({centre + right + up, {r, r}, color});
  flatVertices_.push_back({centre - right + up, {-r, r}, color});
  flatIndices_.insert(flatIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Adds one round quad per particle, facing the camera through cameraRight_ and cameraUp_. A size
// of 0.2 gives a half of 0.1 and a lift of 0.06.
void SceneRenderer::AddParticles(const engine::ParticleSystem& system) {
  // Each particle as the effect says it looks now (its colour and size over life come from content).
  for (const engine::Particle& p : system.Particles()) {
    const float half = 0.5f * p.size;
    const engine::Vec4 color = p.color.ToVec4();
    // Lifted by part of its size, so that the ground does not cut a dot lying on it in half.
    Quad(p.position + engine::Vec3(0.0f, 0.6f * half, 0.0f), cameraRight_ * half, cameraUp_ * half, color, true);
  }
}

// Draws a line as a ribbon turned towards the camera, one quad per pair of neighbouring points.
// Points not in world space are moved by `world` first; fewer than two points draw nothing.
void SceneRenderer::AddLine(const engine::LineRenderer& line, const engine::Mat4& world) {
  const auto& points = line.Positions();
  if (points.size() < 2) return;
  const engine::Vec4 color = line.LineColor().ToVec4();
  const float count = static_cast<float>(points.size() - 1);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    engine::Vec3 a = points[i], b = points[i + 1];
    if (!line.UseWorldSpace()) {
      a = engine::Vec3(world * engine::Vec4(a, 1.0f));
      b = engine::Vec3(world * engine::Vec4(b, 1.0f));
    }
    const engine::Vec3 along = b - a;
    // Perpendicular both to the segment and to the direction from its middle to the camera, so the
    // ribbon shows its broad side.
    engine::Vec3 side = glm::cross(along, cameraPosition_ - 0.5f * (a + b));
    // A segment of no length, or one pointing straight at the camera, has no usable side;
    // normalizing it would divide by zero.
    if (glm::length(side) < 1e-6f) continue;
    side = glm::normalize(side);
    // The width changes by point number, not by distance. With 5 points and widths from 0.4 to 0,
    // segment 1 goes from 0.3 to 0.2, so the half widths are 0.15 and 0.1.
    const float wa = glm::mix(line.StartWidth(), line.EndWidth(), static_cast<float>(i) / count) * 0.5f;
    const float wb = glm::mix(line.StartWidth(), line.EndWidth(), static_cast<float>(i + 1) / count) * 0.5f;
    const auto base = static_cast<std::uint32_t>(flatVertices_.size());
    flatVertices_.push_back({a - side * wa, {0.0f, 0.0f}, color});
    flatVertices_.push_back({a + side * wa, {0.0f, 0.0f}, color});
    flatVertices_.push_back({b + side * wb, {0.0f, 0.0f}, color});
    flatVertices_.push_back({b - side * wb, {0.0f, 0.0f}, color});
    flatIndices_.insert(flatIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// Sorts one object into the frame's lists; Draw calls it for each object, so it does not go down
// to the children itself. The first enabled component of each kind counts. A cut piece comes
// first, then a renderer, then bare colliders as level ground; particles, lines and the
// character's shadow are added whichever of these applies.
void SceneRenderer::Collect(engine::GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  engine::Renderer* renderer = nullptr;
  engine::Rigidbody* body = nullptr;
  const engine::SliceableObject* piece = nullptr;
  const engine::Skeleton* skeleton = nullptr;
  bool hasCollider = false;
  for (const auto& c : go.Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    engine::Component* comp = c.get();
    if (!renderer) renderer = engine::ComponentCast<engine::Renderer>(comp);
    if (!body) body = engine::ComponentCast<engine::Rigidbody>(comp);
    if (!piece) piece = engine::ComponentCast<engine::SliceableObject>(comp);
    if (!skeleton) skeleton = engine::ComponentCast<engine::Skeleton>(comp);
    hasCollider = hasCollider || engine::ComponentCast<engine::Collider>(comp) != nullptr;
    if (auto* particles = engine::ComponentCast<engine::ParticleSystem>(comp)) {
      // Systems under a canvas are left out of the scene.
      if (particles->ParticleCount() > 0 && !go.GetComponentInParent<engine::Canvas>()) AddParticles(*particles);
    }
    if (auto* line = engine::ComponentCast<engine::LineRenderer>(comp)) AddLine(*line, go.transform().LocalToWorld());
  }
  // A piece that has a mesh renderer takes the branch below instead. Without any renderer the cast
  // of a null pointer gives null, so such a piece is still drawn here.
  if (piece && !piece->Mesh().Empty() && !dynamic_cast<engine::MeshRenderer*>(renderer)) {
    // A cut piece, in the colour of what it was cut from (its plain renderer's).
    const engine::Vec4 color = renderer ? ColorOf(*renderer, palette_) : palette_.piece;
    const engine::ConvexMesh& m = piece->Mesh();
    const engine::Mat4 world = DrawnWorld(go);
    for (size_t f = 0; f < m.FaceCount(); ++f) {
      const auto face = m.Face(f);
      // Each face goes in as a polygon of its own, so its offsets are just 0 and its corner count:
      // 0 and 4 for a square.
      const std::uint32_t offsets[2] = {0, static_cast<std::uint32_t>(face.size())};
      // The vertices are moved into the world here and all pieces share one mesh, which is why
      // that mesh is drawn with a single identity instance.
      AppendConvex(pieceData_, m.Vertices(), face, offsets, world, color);
    }
  } else if (renderer) {
    const engine::Vec4 color = ColorOf(*renderer, palette_);
    auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(renderer);
    int mesh = -1;
    // The index stays -1 for no mesh name or an unusable file, and the branches below then fall
    // back to colliders.
    if (meshRenderer && !meshRenderer->Mesh().empty()) mesh = meshes_->Resolve(meshRenderer->Mesh());
    if (meshRenderer && meshRenderer->HasBone()) {
      AddPart(*meshRenderer, mesh, color);
    } else if (mesh >= 0) {
      AddMesh(mesh, DrawnWorld(go), color);
    } else {
      AddColliders(go, color, true);
    }
  } else if (hasCollider && !body && !go.GetComponentInParent<engine::Rigidbody>() &&
             !go.GetComponentInParent<engine::Renderer>()) {
    // Ground has no body on it or above it, so there is no pose correction to apply and the plain
    // world matrix will do.
    const engine::Mat4& world = go.transform().LocalToWorld();
    for (const auto& c : go.Components()) {
      auto* collider = engine::ComponentCast<engine::Collider>(c.get());
      if (!collider || collider->IsDestroyed() || !collider->Enabled()) continue;
      if (!collider->IsTrigger()) {
        // AddMesh reads this flag, so it is cleared before the ground is queued and set again at
        // the end of each round; left off, later objects would lose their shadows.
        casting_ = false;
        AddGround(*collider, world, &go == arena_ ? palette_.arena : palette_.ground);
        // PlaceShadows looks for the ground under each character among these bounds.
        grounds_.push_back(collider->WorldBounds());
      } else if (go.CompareTag("Finish")) {
        casting_ = false;
        AddFinish(*collider, world);
      }
      casting_ = true;
    }
  }
  if (skeleton) AddShadow(*skeleton);
}

// Fills the picture with one triangle from a vertex array without attributes. Depth is neither
// tested nor written, so whatever is drawn later covers it. The depth mask must come back on,
// because glClear obeys it too.
void SceneRenderer::DrawSky() {
  sky_.Use();
  SetVec3(sky_, "uTop", palette_.skyTop);
  SetVec3(sky_, "uHorizon", palette_.skyHorizon);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// Fills the instance buffer with the sorted items, then the blob shadows, then one identity
// instance. With 5 items and 2 shadows, the shadows start at 5 and the identity is at 7, that is
// upload_.size() - 1; the draw methods rely on these positions.
void SceneRenderer::UploadItems(RenderStats& stats) {
  // Brings equal keys together so that each run becomes one instanced draw. It has to happen
  // before the copy below, since a position in items_ doubles as the instance number.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  upload_.clear();
  for (const Item& item : items_) upload_.push_back(item.instance);
  for (const Item& item : shadows_) upload_.push_back(item.instance);
  // The cut pieces' identity instance sits right after everything else in the instance buffer.
  upload_.push_back(MeshInstance{});
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Grows to twice the need, so a slowly growing scene does not reallocate each frame. The old
  // contents are lost, which does no harm as the whole list is written again.
  if (upload_.size() > instanceCapacity_) {
    instanceCapacity_ = upload_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(MeshInstance)), upload_.data());
  // The identity instance is not counted.
  stats.instances += static_cast<int>(upload_.size() - 1);
  if (!pieceData_.Empty()) pieces_.Upload(pieceData_);
}

// Builds lightMatrix_, used by DrawShadowMap to fill the map and by DrawItems to look it up.
void SceneRenderer::PlaceLight() {
  // The map covers a square of the level around the point of the ground the camera looks at, seen
  // along the light; its centre moves in whole texels so that the shadows' edges do not crawl.
  const engine::Vec3 forward = camera_.Get() ? camera_.Get()->transform().Forward() : engine::Vec3(0, 0, 1);
  // Used when the camera looks level or upwards and its view may never meet the ground.
  engine::Vec3 focus = cameraPosition_ + forward * 14.0f;
  // The distance along the view to y = 0: from 10 m up with forward.y at -0.5 it is 20 m. The cap
  // of 40 m keeps a shallow view from pushing the square far away.
  if (forward.y < -0.05f) focus = cameraPosition_ + forward * std::min(cameraPosition_.y / -forward.y, 40.0f);
  focus.y = 0.0f;
  const engine::Vec3 d = glm::normalize(palette_.lightDirection);
  // An up vector parallel to the light would leave the view matrix without a side direction, so a
  // nearly vertical light uses +Z.
  const engine::Vec3 up = std::abs(d.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
  // Left-handed like the engine's cameras, so that faces wind as they do in the picture.
  const engine::Mat4 view = glm::lookAtLH(-d, engine::Vec3(0.0f), up);
  engine::Vec3 at = engine::Vec3(view * engine::Vec4(focus, 1.0f));
  const float texel = 2.0f * kShadowRadius / static_cast<float>(kShadowMapSize);
  // With a texel of 0.046875 m, 1.0 lies 21.33 texels along and snaps down to 21, which is
  // 0.984375.
  at.x = std::floor(at.x / texel) * texel;
  at.y = std::floor(at.y / texel) * texel;
  // The depth range reaches 60 m in front of and behind the focus along the light; casters outside
  // it do not enter the map.
  const engine::Mat4 projection = glm::orthoLH_NO(at.x - kShadowRadius, at.x + kShadowRadius, at.y - kShadowRadius,
                                                  at.y + kShadowRadius, at.z - 60.0f, at.z + 60.0f);
  lightMatrix_ = projection * view;
}

// Renders the casters' depth as the light sees them. It needs the buffer from UploadItems and the
// matrix from PlaceLight, and puts back the framebuffer and viewport it found.
void SceneRenderer::DrawShadowMap(RenderStats& stats) {
  if (!shadowsOn_) return;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Only the faces turned away from the light: half the work, and a lit surface never shades itself.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  // Clockwise counts as front, as in the main pass, so culling the front leaves the far sides.
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so rounding does not make surfaces
  // shadow themselves.
  glPolygonOffset(1.0f, 2.0f);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uLightMatrix"), 1, GL_FALSE, &lightMatrix_[0][0]);
  size_t i = 0;
  // Items i up to j share a key, so they are one mesh with the same flags and go out in one draw,
  // starting at instance i.
  while (i < items_.size()) {
    const std::uint32_t key = items_[i].key;
    size_t j = i;
    while (j < items_.size() && items_[j].key == key) ++j;
    // Ground, finish tiles and see-through items cast nothing.
    if (!(key & (kNoShadow | kTransparent))) {
      meshes_->Mesh(static_cast<int>(key & kMeshBits)).DrawInstanced(instanceBuffer_, i, j - i);
      ++stats.drawCalls;
    }
    i = j;
  }
  // Cut pieces are outside items_ and have no flags, so they cast whatever their colour's alpha.
  if (!pieceData_.Empty()) {
    pieces_.DrawInstanced(instanceBuffer_, upload_.size() - 1, 1);
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Draws the lit meshes and then the blob shadows. Depth test, culling and winding are expected to
// be set already, which Draw does.
void SceneRenderer::DrawItems(RenderStats& stats) {
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
  SetVec3(lit_, "uLightDirection", palette_.lightDirection);
  SetVec3(lit_, "uLightColor", palette_.lightColor);
  SetVec3(lit_, "uAmbientTop", palette_.ambientTop);
  SetVec3(lit_, "uAmbientBottom", palette_.ambientBottom);
  SetVec3(lit_, "uCamera", cameraPosition_);
  SetVec3(lit_, "uFogColor", palette_.fog);
  glUniform2f(lit_.Uniform("uFog"), palette_.fogStart, palette_.fogEnd);
  glUniformMatrix4fv(lit_.Uniform("uLightMatrix"), 1, GL_FALSE, &lightMatrix_[0][0]);
  glUniform1i(lit_.Uniform("uShadowMap"), 0);
  // Without a shadow map the shader gets a texel size of 0 and texture 0 is bound.
  glUniform1f(lit_.Uniform("uShadowTexel"), shadowsOn_ ? 1.0f / static_cast<float>(kShadowMapSize) : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowDepth_ : 0);

  // Opaque batches first, then the cut pieces, then see-through batches over them.
  size_t i = 0;
  bool piecesDrawn = false;
  // Runs at most once a frame: before the first see-through batch or, if there is none, after the
  // loop.
  auto drawPieces = [&] {
    if (piecesDrawn) return;
    piecesDrawn = true;
    if (pieceData_.Empty()) return;
    pieces_.DrawInstanced(instanceBuffer_, upload_.size() - 1, 1);
    ++stats.drawCalls;
  };
  while (i < items_.size()) {
    const std::uint32_t key = items_[i].key;
    size_t j = i;
    while (j < items_.size() && items_[j].key == key) ++j;
    if (key & kTransparent) {
      drawPieces();
      // See-through batches blend and leave the depth buffer alone, so they do not hide one
      // another. They sort last, so no opaque batch follows and the state can stay until the loop
      // ends.
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    meshes_->Mesh(static_cast<int>(key & kMeshBits)).DrawInstanced(instanceBuffer_, i, j - i);
    ++stats.drawCalls;
    i = j;
  }
  drawPieces();
  glDepthMask(GL_TRUE);
  // The map is released so that it is not still bound for sampling when the next frame renders
  // into it.
  glBindTexture(GL_TEXTURE_2D, 0);

  if (!shadows_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blobs towards the viewer in depth, on top of their small lift, so the ground does
    // not swallow them at a distance.
    glPolygonOffset(-1.0f, -1.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
    // The shadows follow the items in the buffer, so their first instance is items_.size().
    meshes_->Mesh(quad_).DrawInstanced(instanceBuffer_, items_.size(), shadows_.size());
    ++stats.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_BLEND);
}

// Uploads and draws the camera-facing quads. `additive` adds the colour to the picture instead of
// mixing it in by alpha.
void SceneRenderer::DrawFlat(const std::vector<FlatVertex>& vertices, const std::vector<std::uint32_t>& indices,
                             bool additive, RenderStats& stats) {
  if (indices.empty()) return;
  // Has to be bound before any GL_ELEMENT_ARRAY_BUFFER call below, as those act on the index
  // buffer of the bound vertex array.
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  if (vertices.size() > flatVertexCapacity_) {
    flatVertexCapacity_ = vertices.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatVertexCapacity_ * sizeof(FlatVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)), vertices.data());
  if (indices.size() > flatIndexCapacity_) {
    flatIndexCapacity_ = indices.size() * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatIndexCapacity_ * sizeof(std::uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data());
  flat_.Use();
  glUniformMatrix4fv(flat_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  // The quads are still tested against the scene's depth, but do not write it, so they do not cut
  // each other out.
  glDepthMask(GL_FALSE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws a frame into the framebuffer that is bound on entry and adds to `stats` without resetting
// it. The order matters: collect, place shadows, upload, shadow map, clear and sky, lit meshes,
// then the flat quads.
void SceneRenderer::Draw(engine::Engine& engine, int width, int height, RenderStats& stats) {
  engine_ = &engine;
  history_ = engine.FindSystem<BodyPoseHistory>();
  alpha_ = history_ ? history_->Alpha() : 1.0f;
  // The level's theme, or the default colours when no level names one the content holds.
  const engine::ThemeLibrary* themes = engine.FindSystem<engine::ThemeLibrary>();
  const engine::Theme* theme = themes ? themes->ActiveTheme() : nullptr;
  palette_ = theme ? Palette::FromTheme(*theme) : Palette{};
  // `theme` is set only when `themes` is, so the library needs no second check. Collect compares
  // objects with arena_ to give the arena its own colour.
  arena_ = theme ? themes->Active()->Arena() : nullptr;
  glViewport(0, 0, width, height);
  auto clearToSky = [&] {
    glClearColor(palette_.skyHorizon.r, palette_.skyHorizon.g, palette_.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky();
    ++stats.drawCalls;
  };

  // The main camera is looked up again only when the one of the last frame is gone (the look-up allocates).
  engine::Camera* camera = camera_.Get();
  // The kept camera must still exist, be active and carry the main camera tag; a switch to another
  // camera therefore shows up through any of these.
  if (!camera || !camera->IsActiveAndEnabled() || !camera->gameObject()->CompareTag(engine::Camera::kMainCameraTag)) {
    camera = engine::Camera::Main(engine);
    camera_ = camera;
  }
  // With no camera there is no view to draw, so the picture is just the sky.
  if (!camera) {
    clearToSky();
    return;
  }
  viewProjection_ = camera->ProjectionMatrix() * camera->ViewMatrix();
  const engine::Transform& eye = camera->transform();
  cameraPosition_ = eye.Position();
  cameraRight_ = eye.Right();
  cameraUp_ = eye.Up();

  items_.clear();
  shadows_.clear();
  shadowFeet_.clear();
  grounds_.clear();
  pieceData_.vertices.clear();
  pieceData_.indices.clear();
  flatVertices_.clear();
  flatIndices_.clear();
  // The water or the ground below the level, following the camera.
  casting_ = false;
  // Moved along with the camera in x and z, the 600 m square always reaches 300 m to each side and
  // its border stays far off.
  AddMesh(
      quad_,
      glm::scale(glm::translate(engine::Mat4(1.0f), engine::Vec3(cameraPosition_.x, -kWaterDepth, cameraPosition_.z)),
                 engine::Vec3(600.0f, 1.0f, 600.0f)),
      palette_.below);
  casting_ = true;
  engine.ForEachObject([self = this](engine::GameObject& go) { self->Collect(go); });
  PlaceShadows();
  UploadItems(stats);
  // The shadow map first, then the picture.
  PlaceLight();
  DrawShadowMap(stats);
  clearToSky();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The engine's axes (+X right, +Y up, +Z forward) are left-handed: faces that wind counter-clockwise
  // seen from outside come out clockwise on the screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  DrawItems(stats);
  // Back to GL's default winding and no culling, which the flat quads need, since they may wind
  // either way on the screen.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
  // Four vertices make a quad; line segments are quads too and are counted along with the
  // particles.
  stats.particles += static_cast<int>(flatVertices_.size() / 4);
  // Comes last because the quads blend over what is already there and rely on the finished depth
  // buffer to be hidden behind solid things.
  DrawFlat(flatVertices_, flatIndices_, false, stats);
}

}  // namespace frontend
