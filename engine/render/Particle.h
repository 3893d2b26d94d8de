#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// One live particle, in world space, as a front-end draws it: `size` and `color` are how it looks now
// (its start values through the effect's over-lifetime settings).
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::White();
  float startSize = 1.0f;
  Color startColor = Color::White();
};

}  // namespace engine
