#pragma once

#include "engine/core/Math.h"

namespace engine {

// A cutting plane: the points p with dot(Normal(), p) == Distance(). The positive side is the one the
// normal points into. The normal is normalised on construction; a zero, tiny or non-finite normal (or a
// non-finite distance) makes an invalid plane, which cuts nothing.
//
//   engine::Plane plane = engine::Plane::Through(normal, contactPoint);
//   if (plane.IsValid()) ...
class Plane {
 public:
  Plane() = default;  // invalid
  // The points p with dot(normal, p) == distance; `normal` need not be of unit length.
  Plane(const Vec3& normal, float distance);

  // The plane with this normal through `point`.
  static Plane Through(const Vec3& normal, const Vec3& point);

  bool IsValid() const { return valid_; }
  const Vec3& Normal() const { return normal_; }
  float Distance() const { return distance_; }

  // Positive on the side the normal points into; 0 for an invalid plane.
  float SignedDistance(const Vec3& point) const;
  // The same plane with its normal reversed.
  Plane Flipped() const;

 private:
  Vec3 normal_{0.0f};
  float distance_ = 0.0f;
  bool valid_ = false;
};

}  // namespace engine
