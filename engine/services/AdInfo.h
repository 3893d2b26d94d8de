#pragma once

#include <string>

namespace engine {

// What an ad service tells about the advert behind a report: which unit it filled, in which format,
// from which network and creative, and what its impression earned (in dollars, 0 before it showed).
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // "INTER", "REWARDED" or "BANNER"
  std::string networkName;
  std::string creativeIdentifier;
  double revenue = 0.0;
};

}  // namespace engine
