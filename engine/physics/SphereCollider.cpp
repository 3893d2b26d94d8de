/*
 * Stores a radius that passes the size check, signals the change, and describes the ball with its
 * centre on request.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::Radius(float radius) {
  if (RefuseSize(radius, "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = Center();
  s.radius = radius_;
  return s;
}

}  // namespace engine
