#pragma once

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"

namespace testing_support {

// Whether a line of this level holding `part` somewhere was logged (for lines that carry paths or
// times that a test cannot know in full).
inline bool LoggedWith(const engine::LogCapture& log, engine::LogLevel level, std::string_view part) {
  const auto& lines = log.Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& line) {
    return line.level == level && line.text.find(part) != std::string_view::npos;
  });
}

}  // namespace testing_support
