#pragma once

#include "game/util/EaseType.h"

// Easing functions of a progress x, normally in [0, 1].
class EasingsHelper {
 public:
  // The easing named by `ease`; x itself for easeNone and for any unknown value.
  static float EaseValue(float x, EaseType ease);
  static float easeOutElastic(float x);
  static float easeOutBounce(float x);

 private:
  static float easeInOutSine(float x);
};
