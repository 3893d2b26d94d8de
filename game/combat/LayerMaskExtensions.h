#pragma once

#include <cstdint>

// Layer membership of a 32-bit mask. Layers outside 0 to 31 are in no mask.
class LayerMaskExtensions {
 public:
  static bool Includes(std::uint32_t mask, int layer);
  static bool Excludes(std::uint32_t mask, int layer);
};
