#pragma once

#include "engine/core/Math.h"
#include "engine/render/Theme.h"

namespace frontend {

// The colours of what the content gives no colour of its own: the sky, the fog, the light, the level
// ground (static colliders without a renderer), what lies below it, the finish arena and line and the
// pieces that cuts leave. A level's theme sets them (FromTheme); these are the colours without one.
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
  engine::Vec3 fog{0.86f, 0.92f, 0.98f};
  engine::Vec4 below{0.25f, 0.68f, 0.86f, 1.0f};
  engine::Vec4 arena{0.96f, 0.55f, 0.45f, 1.0f};

  static Palette FromTheme(const engine::Theme& t) {
    Palette p;
    auto rgb = [](const engine::Color& c) { return engine::Vec3(c.r, c.g, c.b); };
    p.skyTop = rgb(t.skyTop);
    p.skyHorizon = rgb(t.skyHorizon);
    p.fog = rgb(t.fog);
    p.fogStart = t.fogStart;
    p.fogEnd = t.fogEnd;
    p.lightDirection = t.lightDirection;
    p.lightColor = rgb(t.lightColor);
    p.ambientTop = rgb(t.ambientTop);
    p.ambientBottom = rgb(t.ambientBottom);
    p.ground = t.track.ToVec4();
    p.groundEdge = t.trackEdge.ToVec4();
    p.below = t.below.ToVec4();
    p.arena = t.arena.ToVec4();
    p.finishLight = t.accent.ToVec4();
    p.finishDark = t.accentDark.ToVec4();
    return p;
  }
};

}  // namespace frontend
