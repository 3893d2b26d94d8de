#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The smallest convex volume around a set of points in the object's own space.
class ConvexHullCollider : public Collider {
 public:
  const std::vector<Vec3>& Points() const { return points_; }
  // Refuses (with a warning, keeping the old points) a set with a point that is not finite.
  void Points(std::vector<Vec3> points);

  ColliderShape Shape() const override;
  const char* TypeName() const override { return "ConvexHullCollider"; }

 private:
  std::vector<Vec3> points_;
};

}  // namespace engine
