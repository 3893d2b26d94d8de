/*
 * Computes the decaying sine offset behind a punch; the negated comparisons turn a NaN progress or
 * elasticity into 0.
 */
#include "engine/tween/PunchDriver.h"

#include <cmath>
#include <numbers>

namespace engine {

float PunchCurve(float t, int vibrato, float elasticity) {
  if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
  if (vibrato < 1) vibrato = 1;
  if (!(elasticity > 0.0f)) elasticity = 0.0f;
  if (elasticity > 1.0f) elasticity = 1.0f;
  const float s = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * t);
  // With vibrato 1 and elasticity 0.5, t = 0.25 gives 0.75 and t = 0.75 gives -0.125.
  return (1.0f - t) * (s >= 0.0f ? s : elasticity * s);
}

}  // namespace engine
