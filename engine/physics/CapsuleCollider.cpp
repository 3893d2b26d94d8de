/*
 * Holds a capsule's measures and hands them out unscaled through Shape; an accepted change ends in
 * ShapeChanged, a refused one returns before writing.
 */
#include "engine/physics/CapsuleCollider.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::Radius(float radius) {
  if (RefuseSize(radius, "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

// Not checked against the radius, so the two can be set in either order.
void CapsuleCollider::Height(float height) {
  if (RefuseSize(height, "height")) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::Direction(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Warning("CapsuleCollider: direction " + std::to_string(axis) + " is not 0, 1 or 2; it is unchanged", this);
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = Center();
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine
