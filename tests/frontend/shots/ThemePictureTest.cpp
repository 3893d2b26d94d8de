// Level themes and the light's shadow as a player sees them in pictures made by `swingrun shot`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/PngFile.h"

namespace {

const std::string kSwingrun = std::string(SWINGRUN_BINARY_DIR) + "/app/swingrun";

struct Rgb {
  float r, g, b;
};

float Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // The mean colour of a box (fractions of the picture, y from the top), channels from 0 to 1.
  // Pixels of a box (fractions) for which `is` holds, given 0-255 channels.
  template <class F>
  int Count(float x0, float y0, float x1, float y1, F is) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        n += is(rgba[i], rgba[i + 1], rgba[i + 2]) ? 1 : 0;
      }
    }
    return n;
  }
  Rgb Mean(float x0, float y0, float x1, float y1) const {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        for (int c = 0; c < 3; ++c) sum[c] += rgba[i + c] / 255.0;
        ++n;
      }
    }
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
  }
};

Picture Shot(const std::string& args) {
  static int count = 0;
  const std::string file =
      testing::TempDir() + "/theme_" + std::to_string(getpid()) + "_" + std::to_string(++count) + ".png";
  const std::string command = "timeout 120 " + kSwingrun + " shot " + args + " --out " + file + " > /dev/null";
  Picture p;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::string error;
  EXPECT_TRUE(frontend::ReadPng(file, p.width, p.height, p.rgba, &error)) << error;
  std::remove(file.c_str());
  return p;
}

Rgb Hex(const std::string& s) {
  auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
  return {channel(1), channel(3), channel(5)};
}

struct ThemeColours {
  std::string name;
  int level;
  Rgb track, below, fog;
};

// The first level of each theme in the level sources, with the theme's colours.
std::vector<ThemeColours> Themes() {
  std::vector<ThemeColours> themes;
  for (int level = 1; level <= 40; ++level) {
    std::ifstream source(std::string(SWINGRUN_SOURCE_DIR) + "/content/levels/Level_" + std::to_string(level) + ".txt");
    std::string line;
    while (std::getline(source, line)) {
      if (line.rfind("theme ", 0) != 0) continue;
      const std::string name = line.substr(6);
      if (std::none_of(themes.begin(), themes.end(), [&](const ThemeColours& t) { return t.name == name; })) {
        std::ifstream file(std::string(SWINGRUN_SOURCE_DIR) + "/content/themes/" + name + ".json");
        const nlohmann::json j = nlohmann::json::parse(file);
        themes.push_back({name, level, Hex(j["track"]), Hex(j["below"]), Hex(j["fog"])});
      }
    }
  }
  return themes;
}

TEST(ThemePictures, EachThemeShowsItsOwnTrackGroundAndFarColours) {
  const std::vector<ThemeColours> themes = Themes();
  ASSERT_GE(themes.size(), 6u);
  struct Seen {
    Rgb track, below, far;
  };
  std::vector<Seen> seen;
  for (const ThemeColours& theme : themes) {
    SCOPED_TRACE(theme.name + " (level " + std::to_string(theme.level) + ")");
    // The hero waits at the start: the track beside him, the water or ground at the lower left, and
    // the far end of the level at the top, which the fog takes.
    const Picture p = Shot("--level " + std::to_string(theme.level) + " --seconds 0.5 --no-bot --size 540x960");
    seen.push_back(
        {p.Mean(0.66f, 0.56f, 0.74f, 0.6f), p.Mean(0.01f, 0.84f, 0.08f, 0.9f), p.Mean(0.0f, 0.0f, 0.04f, 0.02f)});
    // Lit and fogged, but still the theme's colours.
    EXPECT_LT(Distance(seen.back().track, theme.track), 0.45f);
    EXPECT_LT(Distance(seen.back().below, theme.below), 0.45f);
    EXPECT_LT(Distance(seen.back().far, theme.fog), 0.8f);
  }
  // No two themes look alike: their tracks, grounds and far ends differ plainly (a sum of channel
  // differences from 0 to 3; 0.25 is a colour a player tells apart at a glance).
  for (size_t a = 0; a < seen.size(); ++a) {
    for (size_t b = a + 1; b < seen.size(); ++b) {
      SCOPED_TRACE(themes[a].name + " and " + themes[b].name);
      const float track = Distance(seen[a].track, seen[b].track);
      const float below = Distance(seen[a].below, seen[b].below);
      const float far = Distance(seen[a].far, seen[b].far);
      EXPECT_GT(track + below + far, 0.6f);
      EXPECT_GT(std::max({track, below, far}), 0.25f);
    }
  }
}

TEST(ThemePictures, TheLightCastsTheHerosShadowOnTheTrackBesideHisFeet) {
  // Level 1 (the light from behind the camera's right, high up): the hero waits at the start.
  const Picture p = Shot("--level 1 --seconds 0.5 --no-bot --size 540x960");
  // The track in the hero's shadow: its own red, but well below its lit brightness (about 240), and
  // not the hero's near-black ink either.
  auto shaded = [](int r, int g, int b) { return r > 90 && r < 170 && r > g + 30 && r > b + 30; };
  // The light goes forward and to the left: the shadow lies on the left of his feet, the right stays lit.
  const int left = p.Count(0.3f, 0.44f, 0.47f, 0.52f, shaded);
  const int right = p.Count(0.53f, 0.44f, 0.7f, 0.52f, shaded);
  EXPECT_GT(left, 1000);
  EXPECT_LT(right, left / 5);
}

}  // namespace
