#include "engine/slicer/SlicePieces.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicer/SliceableObject.h"

namespace engine {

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
  hull.Points(local.Vertices());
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
  return piece;
}

void SlicePieces::MakeRagdollPart(GameObject& part) {
  auto* body = part.GetComponent<Rigidbody>();
  if (!body) body = &part.AddComponent<Rigidbody>();
  body->IsKinematic(false);
}

}  // namespace engine
