/*
 * Describes a box volume; a new size is taken only when all three axes pass, never in part.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Size(const Vec3& size) {
  if (RefuseSize(size.x, "size x") || RefuseSize(size.y, "size y") || RefuseSize(size.z, "size z")) return;
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = Center();
  s.size = size_;
  return s;
}

}  // namespace engine
