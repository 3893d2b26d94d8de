#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/services/AdBannerPosition.h"
#include "engine/services/AdCreative.h"

namespace engine {

// A banner of the desktop ad service, as the window draws it: a strip at its screen position, its
// background colour behind the creative once one has filled it.
struct AdBannerView {
  std::string unitLabel;  // "banner unit 1": never the unit identifier
  AdBannerPosition position = AdBannerPosition::BottomCenter;
  Color background = Color::Clear();
  bool shown = false;   // the game asked for it to show
  bool filled = false;  // a creative has loaded into it
  AdCreative creative;  // valid when filled
};

}  // namespace engine
