// Pictures made by `swingrun shot`, checked for what a player would notice in them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/PngFile.h"

namespace {

const std::string kSwingrun = std::string(SWINGRUN_BINARY_DIR) + "/app/swingrun";

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  struct Rgb {
    int r, g, b;
  };
  // x and y as fractions of the picture, y from the top.
  Rgb At(float fx, float fy) const { return AtPixel(static_cast<int>(fx * width), static_cast<int>(fy * height)); }
  Rgb AtPixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Pixels of a box (fractions) for which `is` holds.
  template <class F>
  int Count(float x0, float y0, float x1, float y1, F is) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) n += is(AtPixel(x, y)) ? 1 : 0;
    }
    return n;
  }
};

// The hero's material is near black; lit, he stays dark.
bool HeroLike(const Picture::Rgb& p) { return p.r < 70 && p.g < 70 && p.b < 80; }
// The level's ground: warm red, far from the sky's and the sea's blue.
bool TrackLike(const Picture::Rgb& p) { return p.r > 150 && p.r > p.g + 50 && p.r > p.b + 50; }

// Runs the game's shot command; the picture, or a failure that says why.
Picture Shot(const std::string& args) {
  // Tests run in parallel processes: the file is this process's own.
  static int count = 0;
  const std::string file =
      testing::TempDir() + "/shot_" + std::to_string(getpid()) + "_" + std::to_string(++count) + ".png";
  const std::string command = "timeout 120 " + kSwingrun + " shot " + args + " --out " + file + " > /dev/null";
  const int status = std::system(command.c_str());
  Picture p;
  EXPECT_EQ(status, 0) << command;
  std::string error;
  EXPECT_TRUE(frontend::ReadPng(file, p.width, p.height, p.rgba, &error)) << error;
  std::remove(file.c_str());
  return p;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(("timeout 120 " + command).c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(ShotPictures, LevelOneAtTwoSecondsShowsTheHeroInTheLowerMiddleOnTheTrack) {
  const Picture p = Shot("--level 1 --seconds 2 --size 270x480");
  ASSERT_EQ(p.width, 270);
  ASSERT_EQ(p.height, 480);
  // The hero: a dark figure in the lower middle third.
  EXPECT_GT(p.Count(0.35f, 0.3f, 0.65f, 0.6f, HeroLike), 150);
  // The track under and around his feet, and further down (the bottom strip is the advert banner's).
  EXPECT_GT(p.Count(0.3f, 0.55f, 0.7f, 0.7f, TrackLike), 1500);
  EXPECT_TRUE(TrackLike(p.At(0.5f, 0.85f)));
  // Nothing of the hero's colour at the screen's sides.
  EXPECT_LT(p.Count(0.0f, 0.6f, 0.15f, 0.9f, HeroLike), 10);
}

TEST(ShotPictures, AfterATurnTheCameraLooksDownTheTrackFromBehindTheHero) {
  // Level 11 turns right after 9 s; three seconds on, the view has swung round behind the hero again.
  const Picture p = Shot("--level 11 --seconds 12 --size 270x480");
  EXPECT_GT(p.Count(0.35f, 0.3f, 0.65f, 0.6f, HeroLike), 150);
  // The track runs up the screen through the middle, below him and far beyond him, and across the
  // lower screen from side to side, as it does from behind: side-on, it would cross the screen.
  EXPECT_GT(p.Count(0.45f, 0.15f, 0.55f, 0.35f, TrackLike), 0.8f * 0.1f * 0.2f * 270 * 480);
  EXPECT_GT(p.Count(0.3f, 0.65f, 0.7f, 0.85f, TrackLike), 0.9f * 0.4f * 0.2f * 270 * 480);
  EXPECT_TRUE(TrackLike(p.At(0.1f, 0.85f)));
  EXPECT_TRUE(TrackLike(p.At(0.9f, 0.85f)));
}

TEST(ShotPictures, TheSameLevelSeedSizeAndTimeGiveTheSamePicture) {
  const Picture a = Shot("--level 2 --seconds 3 --seed 7 --size 180x320");
  const Picture b = Shot("--level 2 --seconds 3 --seed 7 --size 180x320");
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  EXPECT_TRUE(a.rgba == b.rgba);
}

TEST(ShotPictures, ALandscapeScreenKeepsTheTracksWidth) {
  // Nobody touches the screen: the hero waits at the start, on both screens alike.
  const Picture portrait = Shot("--level 1 --seconds 0.5 --no-bot --size 240x400");
  const Picture landscape = Shot("--level 1 --seconds 0.5 --no-bot --size 400x240");
  // The track's width across the row of the hero's head (the topmost dark pixel in the middle, below the
  // HUD), as a share of the screen's width.
  auto trackShare = [](const Picture& p) {
    int head = -1;
    for (int y = p.height / 5; y < p.height && head < 0; ++y) {
      for (int x = p.width * 2 / 5; x < p.width * 3 / 5; ++x) {
        if (HeroLike(p.AtPixel(x, y))) head = y;
      }
    }
    int run = 0;
    for (int x = 0; x < p.width; ++x) run += TrackLike(p.AtPixel(x, head)) ? 1 : 0;
    return static_cast<float>(run) / static_cast<float>(p.width);
  };
  const float a = trackShare(portrait), b = trackShare(landscape);
  EXPECT_GT(a, 0.2f);
  EXPECT_NEAR(a, b, 0.06f);
}

TEST(ShotPictures, AfterTheBotWinsTheWinScreenShowsItsButtonAndLabel) {
  // When the bot wins level 1 headless (on the screen size headless play has), from its trace.
  const std::string own = testing::TempDir() + "/win_" + std::to_string(getpid());
  const std::string trace = own + ".jsonl";
  Output(kSwingrun + " bot --levels 1 --data " + own + "_data --fresh --trace " + trace);
  double wonAt = -1.0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "level_end" && j.value("won", false)) wonAt = j.value("t", -1.0);
  }
  ASSERT_GT(wonAt, 0.0);
  std::ostringstream args;
  args << "--level 1 --size 720x1280 --seconds " << wonAt + 0.45;
  const Picture p = Shot(args.str());
  // The green button below the middle, with white text on it.
  auto green = [](const Picture::Rgb& c) { return c.g > 140 && c.g > c.r + 60 && c.g > c.b + 60; };
  auto white = [](const Picture::Rgb& c) { return c.r > 225 && c.g > 225 && c.b > 225; };
  auto yellow = [](const Picture::Rgb& c) { return c.r > 200 && c.g > 180 && c.b < 110; };
  EXPECT_GT(p.Count(0.2f, 0.55f, 0.8f, 0.7f, green), 20000);
  EXPECT_GT(p.Count(0.35f, 0.58f, 0.65f, 0.67f, white), 400);
  // The title in its yellow above the button.
  EXPECT_GT(p.Count(0.1f, 0.2f, 0.9f, 0.4f, yellow), 2000);
}

TEST(ShotPictures, AnInterstitialAtTheSecondLevelIsAFullScreenCardOverTheGameUnlessTheCapHoldsItBack) {
  // When the bot's second level starts, from its trace; the house advert shows at that load.
  const std::string own = testing::TempDir() + "/inter_" + std::to_string(getpid());
  const std::string trace = own + ".jsonl";
  Output(kSwingrun + " bot --levels 2 --ad-min-interval 0 --data " + own + "_data --fresh --trace " + trace);
  double secondAt = -1.0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "level_start" && j.value("level", 0) == 2)
      secondAt = j.value("t", -1.0);
  }
  ASSERT_GT(secondAt, 0.0);
  std::ostringstream args;
  // At the bot command's own screen size: the bot's finger, and so when it wins, depends on the screen.
  args << "--level 1 --size 540x960 --seconds " << secondAt + 1.0;
  // Without a frequency cap: one flat colour over nearly all of the screen, no track, no hero.
  const Picture p = Shot(args.str() + " --ad-min-interval 0");
  const Picture::Rgb middle = p.At(0.5f, 0.5f);
  auto same = [&middle](const Picture::Rgb& c) {
    return std::abs(c.r - middle.r) < 8 && std::abs(c.g - middle.g) < 8 && std::abs(c.b - middle.b) < 8;
  };
  EXPECT_GT(p.Count(0.0f, 0.0f, 1.0f, 1.0f, same), 540 * 960 * 8 / 10);
  EXPECT_EQ(p.Count(0.0f, 0.0f, 1.0f, 1.0f, TrackLike), 0);
  // The shipped cap lets none show in the first minute of play: the second level is played at once.
  const Picture game = Shot(args.str());
  EXPECT_GT(game.Count(0.0f, 0.0f, 1.0f, 1.0f, TrackLike), 540 * 960 / 10);
}

TEST(ShotPictures, ShotRefusesWhatItCannotDo) {
  EXPECT_NE(std::system(("timeout 60 " + kSwingrun + " shot --level 1 2> /dev/null").c_str()), 0);  // no --out
  EXPECT_NE(std::system(("timeout 60 " + kSwingrun + " shot --size 10x10 --out x.png 2> /dev/null").c_str()), 0);
  // Without a video device there is no GL context; it says so.
  const std::string out = Output("env SDL_VIDEODRIVER=no_such_driver " + kSwingrun + " shot --out /tmp/never.png 2>&1");
  EXPECT_NE(out.find("no OpenGL context"), std::string::npos) << out;
}

}  // namespace
