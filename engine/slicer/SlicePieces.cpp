#include "engine/slicer/SlicePieces.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/slicer/SliceableObject.h"

namespace engine {

std::vector<Vec3> SlicePieces::CollisionPoints(std::span<const Vec3> vertices) {
  if (vertices.size() <= kMaxCollisionPoints) return {vertices.begin(), vertices.end()};
  // The farthest vertex toward each of the 26 directions of a cube's faces, edges and corners: a hull
  // inside the piece's own that keeps its extent every way round, with a few times fewer points.
  std::vector<size_t> picked;
  picked.reserve(kMaxCollisionPoints);
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      for (int z = -1; z <= 1; ++z) {
        if (x == 0 && y == 0 && z == 0) continue;
        const Vec3 toward(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        size_t best = 0;
        float reach = glm::dot(vertices[0], toward);
        for (size_t i = 1; i < vertices.size(); ++i) {
          const float d = glm::dot(vertices[i], toward);
          if (d > reach) {
            reach = d;
            best = i;
          }
        }
        if (std::find(picked.begin(), picked.end(), best) == picked.end()) picked.push_back(best);
      }
    }
  }
  std::sort(picked.begin(), picked.end());
  std::vector<Vec3> out;
  out.reserve(picked.size());
  for (size_t i : picked) out.push_back(vertices[i]);
  return out;
}

GameObject& SlicePieces::Make(GameObject& original, const ConvexMesh& worldMesh, std::string name,
                              const Rigidbody* originalBody, float originalVolume, Transform* parent) {
  Engine& engine = original.engine();
  const Vec3 centre = worldMesh.Centroid();
  const Quat rotation = original.transform().Rotation();
  // The piece's own space has no scale: the original's scale is baked into the mesh.
  const Mat4 toLocal = glm::inverse(glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(rotation));
  ConvexMesh local = worldMesh.Transformed(toLocal);

  GameObject& piece = engine.CreateObject(std::move(name), parent);
  piece.Layer(original.Layer());
  piece.Tag(original.Tag());
  if (!parent && original.Scene().IsValid() && !(original.Scene() == piece.Scene())) {
    engine.Scenes().MoveToScene(piece, original.Scene());
  }
  piece.transform().SetPositionAndRotation(centre, rotation);

  auto& hull = piece.AddComponent<ConvexHullCollider>();
  hull.Points(CollisionPoints(local.Vertices()));
  auto& body = piece.AddComponent<Rigidbody>();
  if (originalBody) {
    const float share = originalVolume > 0.0f ? worldMesh.Volume() / originalVolume : 0.5f;
    const float mass = originalBody->Mass() * share;
    if (std::isfinite(mass) && mass > 0.0f) body.Mass(mass);
    body.UseGravity(originalBody->UseGravity());
    body.Velocity(originalBody->Velocity());
    body.AngularVelocity(originalBody->AngularVelocity());
  }
  piece.AddComponent<SliceableObject>().Mesh(std::move(local));
  // A piece looks like what it was cut from, and changes colour with it.
  if (auto* look = original.GetComponent<Renderer>()) piece.AddComponent<Renderer>().ShareOwnMaterial(*look);
  return piece;
}

void SlicePieces::MakeRagdollPart(GameObject& part) {
  auto* body = part.GetComponent<Rigidbody>();
  if (!body) body = &part.AddComponent<Rigidbody>();
  body->IsKinematic(false);
}

}  // namespace engine
