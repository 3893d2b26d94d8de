#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/AdCreative.h"

namespace engine {

// How the desktop house-ad service behaves, so that testers can steer it: how often a load fills, how
// long a load (and the initialisation) takes, and whether a player closes the cards (the window) or
// they close by themselves after their duration (headless, the bot, tests).
struct AdSettings {
  static constexpr float kDefaultFillRate = 1.0f;
  static constexpr float kDefaultLatency = 0.5f;
  static constexpr float kMaxLatency = 600.0f;

  float fillRate = kDefaultFillRate;  // chance in [0, 1] that a load fills
  float latency = kDefaultLatency;    // seconds of game time a load or the initialisation takes
  bool interactive = false;           // a player sees the cards: they wait for the close button
  std::uint64_t seed = 1;             // of the fill draws, so that a run replays
  std::vector<AdCreative> creatives;  // served in turn; a plain built-in one without any

  // Why these settings cannot be used ("--ad-fill must be ..."), or empty when they can.
  std::string Problem() const;
};

}  // namespace engine
