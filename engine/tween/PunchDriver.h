#pragma once

#include <utility>

#include "engine/tween/TweenDriver.h"

namespace engine {

// The punch curve: the offset from the start, as a fraction of the strength, at plain progress t:
//
//   punch(t) = (1 - t) * w(sin(2 * pi * vibrato * t)),   w(s) = s for s >= 0, elasticity * s for s < 0
//
// The value leaves its start towards start + strength, swings `vibrato` times (at least once) with an
// amplitude falling linearly to nothing, and overshoots back past the start by `elasticity` (0 to 1) of
// each swing. punch(0) = punch(1) = 0: a punch always ends exactly at its start.
float PunchCurve(float t, int vibrato, float elasticity);

// Drives a value (float, Vec2 or Vec3) through a getter and setter as start + strength * punch(t).
template <class T, class Get, class Set>
class PunchDriver final : public TweenDriver {
 public:
  PunchDriver(Get get, Set set, const T& strength, int vibrato, float elasticity)
      : get_(std::move(get)),
        set_(std::move(set)),
        from_(strength),
        strength_(strength),
        vibrato_(vibrato),
        elasticity_(elasticity) {}

  void Begin() override { from_ = static_cast<T>(get_()); }
  void Apply(float, float progress) override { set_(from_ + strength_ * PunchCurve(progress, vibrato_, elasticity_)); }

 private:
  Get get_;
  Set set_;
  T from_;
  T strength_;
  int vibrato_;
  float elasticity_;
};

}  // namespace engine
