#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// How a level looks and sounds: the colours of its track, of what lies below the track, of the sky
// and the fog, where the light comes from, and the music that plays while it runs. A theme file
// (content/themes/NAME.json) names every colour as "#RRGGBB" (or [r, g, b] from 0 to 1):
//
//   {"track": "#F48C73", "trackEdge": "#B3474D", "below": "#40ADDB", "belowIsWater": true,
//    "splash": "#FFFFFF", "skyTop": "#619EED", "skyHorizon": "#DBEBFA", "fog": "#DBEBFA",
//    "fogStart": 45, "fogEnd": 140, "lightDirection": [-0.35, -0.85, 0.4], "lightColor": "#A8A399",
//    "ambientTop": "#6B7085", "ambientBottom": "#423D42", "arena": "#F7A58C",
//    "accent": "#FFFFFF", "accentDark": "#1F1F24", "music": "coast"}
//
// Every member is required but "music" (none: the level runs without music). The fog starts
// `fogStart` metres from the camera and hides everything from `fogEnd` on; the light direction is
// where the light goes (its y below 0: from above). The finish arena's floor takes "arena" and the
// finish line's squares "accent" and "accentDark"; so does every object whose material is named
// "theme/accent", "theme/accentDark" or "theme/arena" (the finish's weapon case).
struct Theme {
  Color track{0.96f, 0.55f, 0.45f};
  Color trackEdge{0.7f, 0.28f, 0.3f};
  Color below{0.25f, 0.68f, 0.86f};
  bool belowIsWater = true;
  Color splash{1.0f, 1.0f, 1.0f};
  Color skyTop{0.38f, 0.62f, 0.93f};
  Color skyHorizon{0.86f, 0.92f, 0.98f};
  Color fog{0.86f, 0.92f, 0.98f};
  float fogStart = 45.0f;
  float fogEnd = 140.0f;
  Vec3 lightDirection{-0.35f, -0.85f, 0.4f};
  Color lightColor{0.66f, 0.64f, 0.6f};
  Color ambientTop{0.42f, 0.44f, 0.52f};
  Color ambientBottom{0.26f, 0.24f, 0.26f};
  Color arena{0.96f, 0.55f, 0.45f};
  Color accent{1.0f, 1.0f, 1.0f};
  Color accentDark{0.12f, 0.12f, 0.14f};
  std::string music;

  // Reads a theme; nothing, with `field` and `error` set ("skyTop", "needs a colour like
  // \"#FF8800\""), when it is refused (`field` empty when the file as a whole is wrong).
  static std::optional<Theme> Parse(const std::string& text, std::string& field, std::string& error);
  static std::optional<Theme> Parse(const nlohmann::json& json, std::string& field, std::string& error);
};

}  // namespace engine
