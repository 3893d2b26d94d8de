#pragma once

#include <string>
#include <string_view>

namespace engine {

// Names inside the content folder. Asset names ("Hero", "enemies/Runner") and file paths
// ("scenes/Main.json") are relative, '/'-separated, and never climb out of the folder: no absolute
// paths, no "." or ".." segments, no backslashes or drive letters, only plain characters.
class ContentPath {
 public:
  static bool IsSafe(std::string_view relative);
  // Empty when `relative` is safe, otherwise why it is refused.
  static std::string Refusal(std::string_view relative);
};

}  // namespace engine
