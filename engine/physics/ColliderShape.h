#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

// A collider's geometry in its object's own units, before the object's scale.
struct ColliderShape {
  enum class Kind : std::int32_t { Box = 0, Sphere = 1, Capsule = 2, ConvexHull = 3 };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};             // offset from the object's origin
  Vec3 size{1.0f};               // box: full size
  float radius = 0.5f;           // sphere and capsule
  float height = 2.0f;           // capsule: full length, caps included
  int direction = 1;             // capsule: 0 = X, 1 = Y, 2 = Z
  std::span<const Vec3> points;  // convex hull
};

}  // namespace engine
