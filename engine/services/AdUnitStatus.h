#pragma once

#include <string>

namespace engine {

// One row of the mediation debugger: what a unit is doing and why it last failed.
struct AdUnitStatus {
  std::string label;      // "interstitial unit 1": never the unit identifier
  std::string state;      // "not loaded", "loading", "ready", "showing", "shown", "hidden"
  int retryAttempt = 0;   // loads failed in a row since the last one that filled
  std::string lastError;  // "204 no fill", or "none"

  // "interstitial unit 1: ready, retry attempt 0, last error none"
  std::string ToString() const;
};

}  // namespace engine
