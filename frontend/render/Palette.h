#pragma once

#include "engine/core/Math.h"

namespace frontend {

// The colours of what the content gives no colour of its own: the sky, the fog, the light, the level
// ground (static colliders without a renderer), the finish line and the pieces that cuts leave.
struct Palette {
  engine::Vec3 skyTop{0.38f, 0.62f, 0.93f};
  engine::Vec3 skyHorizon{0.86f, 0.92f, 0.98f};
  engine::Vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // towards where the light goes
  engine::Vec3 lightColor{0.66f, 0.64f, 0.6f};
  engine::Vec3 ambientTop{0.42f, 0.44f, 0.52f};
  engine::Vec3 ambientBottom{0.26f, 0.24f, 0.26f};
  float fogStart = 45.0f;
  float fogEnd = 140.0f;
  engine::Vec4 ground{0.96f, 0.55f, 0.45f, 1.0f};
  engine::Vec4 groundEdge{0.7f, 0.28f, 0.3f, 1.0f};
  engine::Vec4 finishLight{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Vec4 finishDark{0.12f, 0.12f, 0.14f, 1.0f};
  engine::Vec4 piece{0.92f, 0.9f, 0.88f, 1.0f};
  engine::Vec4 shadow{0.1f, 0.08f, 0.12f, 0.45f};
};

}  // namespace frontend
