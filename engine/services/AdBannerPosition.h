#pragma once

#include <cstdint>

namespace engine {

// Where on the screen a banner sits.
enum class AdBannerPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

}  // namespace engine
