/*
 * Maps a tween's progress to eased progress with one closed-form formula per curve, and converts
 * ease values to names and back. Evaluate limits t and answers both end points itself, so Raw
 * receives t strictly between 0 and 1. ToString and ParseEase share one name table indexed by the
 * enum's numbers. No call keeps state, so the order of calls does not matter.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// InOutBack halves its curve, so the larger constant brings the dip back to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;
// With the 10t factor in Raw, one sine swing lasts 0.3 of the pass; the in-out constant with 20t
// gives 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPow(float t, int n) {
  // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.125 = 0.5 on the left and 1
  // - 1/2 on the right.
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

float OutBounce(float t) {
  constexpr float k = 7.5625f;
  constexpr float d = 2.75f;
  // k equals d squared, so this arc reaches 1 exactly at t = 1/d. Each later arc is centred on its
  // own lowest point and touches 1 at both ends: the second spans 0.5/d either side, adding 0.25
  // to 0.75.
  if (t < 1.0f / d) return k * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

float Raw(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      // The root needs t within [-1, 1]; beyond that it would yield NaN.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // The 10.75 shift puts the sine at -1 when t = 1, so the curve arrives at 1 without a jump.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                      : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f + 1.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // At t = 0.25 the first half takes OutBounce(0.5) = 0.765625 and gives about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached by values outside the enum, such as a bad number cast from content.
  return t;
}

// Entries must stay in enum order. A missing one would leave a null pointer at the end, which
// ParseEase would then compare against.
constexpr const char* kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
  if (t > 1.0f) t = 1.0f;
  // The curves meet their end points exactly, whatever rounding the formulas do in between.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  return Raw(ease, t);
}

const char* ToString(Ease ease) {
  const int i = static_cast<int>(ease);
  // The fallback name matches Raw, which treats unknown values as linear.
  return (i >= 0 && i < kEaseCount) ? kNames[i] : "Linear";
}

// Matching is exact and case-sensitive. On failure out is left untouched, so a caller can preset a
// default.
bool ParseEase(std::string_view name, Ease& out) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
