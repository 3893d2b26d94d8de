#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"

namespace engine {

// How often the desktop house-ad service lets an interstitial show, as mediation services cap
// frequency on their side: none in the first `firstAfter` seconds of play of a run, then at most one
// per `interval` seconds of play. Seconds of play are game seconds while no full-screen advert shows.
// A request while the cap holds finds the unit not ready. Both 0: no cap. Rewarded adverts, which a
// player asks for, are never capped.
//
// Designers write it in content/ads/frequency-cap.json (either field may be left out):
//
//   {"firstInterstitialAfter": 60, "interstitialInterval": 45}
struct AdFrequencyCap {
  static constexpr const char* kFile = "frequency-cap.json";  // in the ads folder; not a creative
  static constexpr float kDefaultFirstAfter = 60.0f;
  static constexpr float kDefaultInterval = 45.0f;
  static constexpr float kMaxSeconds = 3600.0f;

  float firstAfter = kDefaultFirstAfter;
  float interval = kDefaultInterval;

  bool Off() const { return firstAfter <= 0.0f && interval <= 0.0f; }
  static AdFrequencyCap None() { return {0.0f, 0.0f}; }

  // The cap of `contentRoot`/ads/frequency-cap.json: the defaults without the file; the defaults too,
  // with the file's problems in `problems`, when it is refused.
  static AdFrequencyCap Load(const std::filesystem::path& contentRoot, std::vector<ContentProblem>& problems);
  // From its text; `file` names it in problems. False (and `out` untouched) when refused.
  static bool Parse(const std::string& file, std::string_view text, AdFrequencyCap& out,
                    std::vector<ContentProblem>& problems);
};

}  // namespace engine
