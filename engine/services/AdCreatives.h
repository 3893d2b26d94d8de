#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/services/AdCreative.h"

namespace engine {

// Reads the house-ad creatives of a content folder (ads/*.json but ads/frequency-cap.json, which is
// AdFrequencyCap's):
//
//   {"title": "Swing harder", "background": [0.1, 0.2, 0.5, 1], "text": [1, 1, 1],
//    "sprite": "ui/coin", "duration": 5, "closeDelay": 2}
//
// "title" is required; the colours (3 or 4 channels in [0, 1]), the sprite, "duration" (over 0, at most
// kMaxDuration s) and "closeDelay" (0 up to the duration) may be left out. A file with any problem is
// refused whole, its problems named like every content problem; the others are kept.
class AdCreatives {
 public:
  static constexpr const char* kFolder = "ads";
  static constexpr float kMaxDuration = 60.0f;
  static constexpr size_t kMaxTitleLength = 80;

  // Every creative of `contentRoot`/ads, sorted by name; none (and no problem) without the folder.
  static std::vector<AdCreative> Load(const std::filesystem::path& contentRoot, std::vector<ContentProblem>& problems);

  // One creative from its text; `name` is its identifier, `file` names it in problems. False when refused.
  static bool Parse(const std::string& name, const std::string& file, std::string_view text, AdCreative& out,
                    std::vector<ContentProblem>& problems);
};

}  // namespace engine
