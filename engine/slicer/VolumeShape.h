#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/slicer/ConvexMesh.h"

namespace engine {

class Collider;

// A copy of a collider's geometry and placement, taken on the main thread, that turns into a convex
// mesh on any thread. Spheres and capsules become inscribed polyhedra of twelve segments around.
struct VolumeShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  std::vector<Vec3> points;
  Mat4 toWorld{1.0f};  // the collider object's placement, scale included

  static VolumeShape Of(const Collider& collider);

  // In the collider object's own space (before its scale), and in the world.
  ConvexMesh LocalMesh() const;
  ConvexMesh WorldMesh() const { return LocalMesh().Transformed(toWorld); }

  static constexpr int kRoundSegments = 12;
};

}  // namespace engine
