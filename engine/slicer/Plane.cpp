/*
 * Builds planes with a unit normal, so that a dot product gives true distances; rejected input
 * leaves the default invalid plane.
 */
#include "engine/slicer/Plane.h"

#include <cmath>

namespace engine {

namespace {

// Below this length the direction of a normal is noise (a sword moving along its own blade).
constexpr float kMinNormalLength = 1e-6f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Plane::Plane(const Vec3& normal, float distance) {
  if (!Finite(normal) || !std::isfinite(distance)) return;
  const float length = glm::length(normal);
  // Finite components can still overflow to an infinite length, hence the second test.
  if (!(length > kMinNormalLength) || !std::isfinite(length)) return;
  normal_ = normal / length;
  // Scaling both keeps the same plane: normal (0, 2, 0) with distance 4 becomes (0, 1, 0) with 2.
  distance_ = distance / length;
  valid_ = true;
}

Plane Plane::Through(const Vec3& normal, const Vec3& point) {
  if (!Finite(normal) || !Finite(point)) return {};
  const float length = glm::length(normal);
  if (!(length > kMinNormalLength) || !std::isfinite(length)) return {};
  const Vec3 n = normal / length;
  return Plane(n, glm::dot(n, point));
}

float Plane::SignedDistance(const Vec3& point) const { return valid_ ? glm::dot(normal_, point) - distance_ : 0.0f; }

Plane Plane::Flipped() const {
  if (!valid_) return {};
  // Negating only the normal would move the plane to the opposite side of the origin.
  return Plane(-normal_, -distance_);
}

}  // namespace engine
