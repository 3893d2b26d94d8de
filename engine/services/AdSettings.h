#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/AdCreative.h"
#include "engine/services/AdFrequencyCap.h"

namespace engine {

// How the desktop house-ad service behaves, so that testers can steer it: how often a load fills, how
// long a load (and the initialisation) takes, how often an interstitial may show, and whether a player
// sees the cards (the window: they can be closed with their close button, and still close by
// themselves at the end of their duration, as they do headless).
struct AdSettings {
  static constexpr float kDefaultFillRate = 1.0f;
  static constexpr float kDefaultLatency = 0.5f;
  static constexpr float kMaxLatency = 600.0f;

  float fillRate = kDefaultFillRate;  // chance in [0, 1] that a load fills
  float latency = kDefaultLatency;    // seconds of game time a load or the initialisation takes
  bool interactive = false;           // a player sees the cards (and the mediation debugger as a panel)
  std::uint64_t seed = 1;             // of the fill draws, so that a run replays
  std::vector<AdCreative> creatives;  // served in turn; a plain built-in one without any
  // --ad-min-interval: seconds of play between two interstitials, instead of the content's; 0 turns the
  // cap off (the first minute's too); negative keeps the content's cap.
  float minInterval = -1.0f;
  // The content's cap, with minInterval applied, as InstallDesktopAds reads it; none otherwise.
  AdFrequencyCap cap = AdFrequencyCap::None();

  // Why these settings cannot be used ("--ad-fill must be ..."), or empty when they can.
  std::string Problem() const;
};

}  // namespace engine
