#pragma once

#include <string>

namespace engine {

// What a rewarded advert grants once it has been watched.
struct AdReward {
  std::string label;
  int amount = 0;
};

}  // namespace engine
