#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // The point of the box nearest to `p` (p itself when inside).
  Vec3 ClosestPoint(const Vec3& p) const { return glm::clamp(p, min, max); }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

}  // namespace engine
