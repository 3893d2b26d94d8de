#pragma once

#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

// Blends of the values a tween can drive. Rotations take the shorter way round.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 TweenLerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec4 TweenLerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
inline Quat TweenLerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// Drives any value through a getter and a setter: the start is read when the tween starts, and every
// step writes the blend from the start to `to`.
template <class T, class Get, class Set>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(Get get, Set set, const T& to) : get_(std::move(get)), set_(std::move(set)), from_(to), to_(to) {}

  void Begin() override { from_ = static_cast<T>(get_()); }
  void Apply(float eased, float) override { set_(TweenLerp(from_, to_, eased)); }

 private:
  Get get_;
  Set set_;
  T from_;
  T to_;
};

}  // namespace engine
