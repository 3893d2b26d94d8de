#pragma once

#include <string>

#include "engine/core/Color.h"

namespace engine {

// One advert of the desktop house-ad service, as designers write it in content/ads/NAME.json. The
// same creative fills full-screen cards and the banner strip.
struct AdCreative {
  std::string name;  // the file's name, without .json: the creative identifier in reports
  std::string title;
  Color background{0.1f, 0.1f, 0.1f, 1.0f};
  Color text = Color::White();
  std::string sprite;       // a sprite by name, drawn on the card; empty for none
  float duration = 5.0f;    // seconds a full-screen card plays (and runs before it closes by itself)
  float closeDelay = 2.0f;  // seconds before the card's close button appears
};

}  // namespace engine
