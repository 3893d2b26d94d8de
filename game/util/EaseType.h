/*
 * Selects the curve that EasingsHelper::EaseValue applies; easeNone leaves the progress unchanged.
 */
#pragma once

#include <cstdint>

enum class EaseType : std::int32_t {
  easeNone = 0,
  easeInOutSine = 1,
  easeOutBounce = 2,
  easeOutElastic = 3,
};
