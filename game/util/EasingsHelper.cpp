/*
 * Maps a progress value to an eased one, with EaseValue picking the curve function by EaseType.
 */
#include "game/util/EasingsHelper.h"

#include <cmath>
#include <numbers>

float EasingsHelper::EaseValue(float x, EaseType ease) {
  switch (ease) {
    case EaseType::easeInOutSine:
      return easeInOutSine(x);
    case EaseType::easeOutBounce:
      return easeOutBounce(x);
    case EaseType::easeOutElastic:
      return easeOutElastic(x);
    case EaseType::easeNone:
      break;
  }
  return x;
}

float EasingsHelper::easeInOutSine(float x) { return (std::cos(x * std::numbers::pi_v<float>) - 1.0f) * -0.5f; }

float EasingsHelper::easeOutElastic(float x) {
  // The phase makes the sine -1 at x = 0, so the result starts at 0; at x = 1 it is about 1.0005,
  // not exactly 1.
  constexpr float c4 = 2.0943952f;  // 2π / 3
  return std::pow(2.0f, -10.0f * x) * std::sin((x * 10.0f - 0.75f) * c4) + 1.0f;
}

float EasingsHelper::easeOutBounce(float x) {
  constexpr float K = 7.5625f;
  // Four parabolas that meet at 1. At x = 0.5 the second applies, with t about -0.045 and a result
  // of about 0.766.
  if (x < 0.36363637f) return K * x * x;  // 1 / 2.75
  if (x < 0.72727275f) {                  // 2 / 2.75
    const float t = x - 0.54545456f;      // 1.5 / 2.75
    return K * t * t + 0.75f;
  }
  if (static_cast<double>(x) < 2.5 / 2.75) {
    const float t = x - 0.8181818f;  // 2.25 / 2.75
    return K * t * t + 0.9375f;
  }
  const float t = x - 0.95454544f;  // 2.625 / 2.75
  return K * t * t + 0.984375f;
}
