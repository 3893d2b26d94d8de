/*
 * Tests one bit of a mask after checking the layer's range, so Excludes() is true for layer 40.
 */
#include "game/combat/LayerMaskExtensions.h"

namespace {

bool InRange(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

bool LayerMaskExtensions::Includes(std::uint32_t mask, int layer) {
  return InRange(layer) && (mask & (1u << layer)) != 0;
}

bool LayerMaskExtensions::Excludes(std::uint32_t mask, int layer) { return !Includes(mask, layer); }
