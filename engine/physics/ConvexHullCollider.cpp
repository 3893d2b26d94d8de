/*
 * Holds a hull's points, replaced as a whole or not at all; an empty list passes the check.
 */
#include "engine/physics/ConvexHullCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void ConvexHullCollider::Points(std::vector<Vec3> points) {
  const bool finite = std::all_of(points.begin(), points.end(), [](const Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
  if (!finite) {
    Log::Warning("ConvexHullCollider: a point is not a finite vector; the points are unchanged", this);
    return;
  }
  points_ = std::move(points);
  ShapeChanged();
}

ColliderShape ConvexHullCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  s.center = Center();
  // A view of points_, not a copy: a shape must not be used after Points replaces them or the
  // collider is gone.
  s.points = points_;
  return s;
}

}  // namespace engine
