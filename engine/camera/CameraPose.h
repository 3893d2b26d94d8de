#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where a camera stands and where it looks, in world space.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  // Position along a straight line, rotation along the shorter arc.
  static CameraPose Blend(const CameraPose& from, const CameraPose& to, float t) {
    return {from.position + (to.position - from.position) * t,
            glm::normalize(glm::slerp(from.rotation, to.rotation, t))};
  }
};

}  // namespace engine
