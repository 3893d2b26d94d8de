#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/slicer/ConvexMesh.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

// Makes the objects a cut leaves behind. Main thread only.
class SlicePieces {
 public:
  // A new object for one half of `original`, from the half's mesh in world space: placed at the half's
  // centre of mass with the original's rotation, on the original's layer, tag and scene, under `parent`
  // when given. It carries a SliceableObject with the half's mesh (so it can be cut again), a convex
  // hull collider from the mesh's vertices (see CollisionPoints) and a dynamic body moving like `originalBody`, with
  // the share of its mass that the half's volume is of `originalVolume`; and, when the original has a
  // renderer, one that shares its material (Renderer::ShareOwnMaterial).
  static GameObject& Make(GameObject& original, const ConvexMesh& worldMesh, std::string name,
                          const Rigidbody* originalBody, float originalVolume, Transform* parent = nullptr);

  // The points of a piece's collision hull: all of the mesh's vertices when there are few, otherwise
  // the outermost ones in 26 directions (a hull that touches the mesh's in each of them). Collisions
  // cost in proportion to a hull's points, and a round body's pieces have several dozen.
  static constexpr size_t kMaxCollisionPoints = 26;
  static std::vector<Vec3> CollisionPoints(std::span<const Vec3> vertices);

  // Turns a part of a cut character loose: a dynamic body if it has none, kinematic cleared.
  static void MakeRagdollPart(GameObject& part);
};

}  // namespace engine
