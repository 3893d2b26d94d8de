/*
 * Range checks for the ad settings, reporting the first value that fails.
 */
#include "engine/services/AdSettings.h"

namespace engine {

std::string AdSettings::Problem() const {
  // The negated form also refuses NaN, since every comparison with NaN is false.
  if (!(fillRate >= 0.0f && fillRate <= 1.0f)) return "the ad fill rate must be a number from 0 to 1";
  if (!(latency >= 0.0f && latency <= kMaxLatency)) return "the ad latency must be a number of seconds from 0 to 600";
  if (!(minInterval <= AdFrequencyCap::kMaxSeconds)) return "the ad minimum interval must be at most 3600 seconds";
  return {};
}

}  // namespace engine
