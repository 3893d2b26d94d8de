#pragma once

#include <string>

namespace engine {

// What an ad service reports about itself once it is initialised.
struct AdSdkConfiguration {
  std::string countryCode;
  bool testMode = false;
};

}  // namespace engine
