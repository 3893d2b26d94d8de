#pragma once

#include <string>

#include "engine/services/AdCreative.h"

namespace engine {

// The full-screen advert the desktop ad service shows now, as the window draws it: the creative on a
// card over the whole screen, and its close button once the close delay has passed.
struct AdCard {
  std::string adFormat;   // "INTER" or "REWARDED"
  std::string unitLabel;  // "interstitial unit 1": never the unit identifier
  AdCreative creative;
  float elapsed = 0.0f;       // seconds since it was displayed
  bool closeVisible = false;  // the player may close it
  bool rewardEarned = false;  // a rewarded card played its whole duration
};

}  // namespace engine
