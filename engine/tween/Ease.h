#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Easing curves: each maps a tween's progress t in [0, 1] to the eased progress. Every curve passes
// through (0, 0) and (1, 1); back and elastic overshoot in between. The In form starts slowly, the Out
// form is its mirror (Out(t) = 1 - In(1 - t)) and the InOut form runs In over the first half and Out
// over the second.
//
//   Sine   In 1 - cos(t*pi/2)               Quad..Quint  In t^2 .. t^5
//   Expo   In 2^(10t - 10), 0 at t = 0      Circ         In 1 - sqrt(1 - t^2)
//   Back   In 2.70158 t^3 - 1.70158 t^2     Elastic      In -2^(10t - 10) sin((10t - 10.75) * 2pi/3)
//   Bounce Out: four parabolic hops (7.5625 t^2 on [0, 1/2.75), ...), In is its mirror
//
// The numbers are stored in content; keep them stable.
enum class Ease : std::int32_t {
  Linear = 0,
  InSine = 1,
  OutSine = 2,
  InOutSine = 3,
  InQuad = 4,
  OutQuad = 5,
  InOutQuad = 6,
  InCubic = 7,
  OutCubic = 8,
  InOutCubic = 9,
  InQuart = 10,
  OutQuart = 11,
  InOutQuart = 12,
  InQuint = 13,
  OutQuint = 14,
  InOutQuint = 15,
  InExpo = 16,
  OutExpo = 17,
  InOutExpo = 18,
  InCirc = 19,
  OutCirc = 20,
  InOutCirc = 21,
  InBack = 22,
  OutBack = 23,
  InOutBack = 24,
  InElastic = 25,
  OutElastic = 26,
  InOutElastic = 27,
  InBounce = 28,
  OutBounce = 29,
  InOutBounce = 30,
};

inline constexpr int kEaseCount = 31;

// The ease of every tween that names none: out-quad, quick at first and settling gently, which suits
// the small UI moves and fades that rarely pick one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t; t is clamped to [0, 1] (a non-number counts as 0), and an unknown ease value
// behaves as linear.
float Evaluate(Ease ease, float t);

// "InOutSine" <-> Ease::InOutSine, for content and debug views.
const char* ToString(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
