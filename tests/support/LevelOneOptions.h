#pragma once

#include <string>

#include "bot/BotSession.h"

namespace testing_support {

// A session on the shipped content that starts at level 1 with a fixed seed, as the window tests play it.
inline bot::SessionOptions LevelOneOptions() {
  bot::SessionOptions options;
  options.content = std::string(SWINGRUN_SOURCE_DIR) + "/content";
  options.seed = 5;
  options.startLevel = 1;
  return options;
}

}  // namespace testing_support
