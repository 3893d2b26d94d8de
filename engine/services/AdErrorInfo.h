#pragma once

#include <string>

namespace engine {

// Why an advert did not load or did not show.
struct AdErrorInfo {
  static constexpr int kNoFill = 204;            // no network had an advert for the unit
  static constexpr int kNotInitialized = -5601;  // the service was asked before it was initialised
  static constexpr int kInvalidAdUnit = -5602;   // the unit identifier is empty
  static constexpr int kAdNotReady = -24;        // show was asked for a unit with nothing loaded
  static constexpr int kAlreadyShowing = -23;    // show was asked while another full-screen advert shows
  static constexpr int kFrequencyCapped = -25;   // show was asked while the frequency cap holds

  int code = 0;
  std::string message;
};

}  // namespace engine
