/*
 * A plain colour value: four floats that start as opaque white, a few named constants, blending,
 * and conversion to and from Vec4 in the order r, g, b, a. No channel is clamped.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// Linear RGBA, each channel nominally in [0, 1].
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
  // Per-channel linear blend, t not clamped.
  static Color Lerp(const Color& from, const Color& to, float t) {
    // With from.r = 0.2 and to.r = 0.6, t = 0.5 gives 0.4 and t = 2 runs on to 1.0.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
