// The camera through the turns of shipped levels, as the bot plays them: frame by frame, the angle on
// the ground between where the camera looks and where the hero runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/LevelController.h"

namespace {

// Degrees of yaw, from the ground projection of a direction.
float Heading(const engine::Vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

float Gap(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

struct Watch {
  int turns = 0;            // turns seen during the run
  int framesAfterTurn = 0;  // frames checked from behind after a turn
  float worstDuringTurn = 0.0f;
  float worstAfterTurn = 0.0f;  // from about a second after a turn began, until the next or the end
  float worstInFight = 0.0f;    // in the finish fight, once the high camera has blended in
  bool won = false;
};

// Plays `level` from its start with the default bot and watches every frame until it ends.
Watch PlayAndWatch(int level) {
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.startLevel = level;
  options.levelTimeLimit = 120.0f;
  bot::BotSession session(options);
  std::string error;
  EXPECT_TRUE(session.Boot(&error)) << error;
  Watch w;
  engine::Engine& e = session.Engine();
  float lastHeroHeading = 0.0f;
  bool seenHero = false;
  float sinceHeadingMoved = 1e9f;  // game seconds since the hero's heading last changed
  float sinceTurnBegan = 1e9f;
  float fightSeconds = 0.0f;
  const float frame = options.frame;
  for (int i = 0; i < static_cast<int>(120.0f / frame) && session.Results().empty(); ++i) {
    session.Frame();
    LevelController* lc = LevelController::Instance();
    auto brains = e.FindObjectsOfType<engine::CameraBrain>();
    if (!lc || !lc->Player() || brains.empty() || !lc->IsGameGoes) continue;
    const float hero = Heading(lc->Player()->transform().Forward());
    const float camera = Heading(brains.front()->transform().Forward());
    const float gap = Gap(hero, camera);
    if (seenHero && Gap(hero, lastHeroHeading) > 1e-3f) {
      if (sinceHeadingMoved > 0.5f) {
        ++w.turns;
        sinceTurnBegan = 0.0f;
      }
      sinceHeadingMoved = 0.0f;
    } else {
      sinceHeadingMoved += frame;
    }
    sinceTurnBegan += frame;
    seenHero = true;
    lastHeroHeading = hero;
    if (lc->IsFinishFight()) {
      fightSeconds += frame;
      // The high camera blends in over two seconds; from the same side, so the view stays behind.
      if (fightSeconds > 2.5f) w.worstInFight = std::max(w.worstInFight, gap);
      continue;
    }
    if (sinceTurnBegan < 1.0f || sinceHeadingMoved < 0.3f) {
      w.worstDuringTurn = std::max(w.worstDuringTurn, gap);
    } else if (w.turns > 0) {
      w.worstAfterTurn = std::max(w.worstAfterTurn, gap);
      ++w.framesAfterTurn;
    }
  }
  w.won = !session.Results().empty() && session.Results().front().won;
  return w;
}

class CameraFollow : public ::testing::TestWithParam<int> {};

TEST_P(CameraFollow, LooksFromBehindTheHeroAgainAboutASecondAfterEachTurn) {
  const Watch w = PlayAndWatch(GetParam());
  ASSERT_TRUE(w.won);
  EXPECT_GE(w.turns, 1);
  EXPECT_GT(w.framesAfterTurn, 60);
  // Through the turn's second the view swings round with him, a little behind: never side-on.
  EXPECT_LT(w.worstDuringTurn, 35.0f);
  EXPECT_LT(w.worstAfterTurn, 5.0f);
  EXPECT_LT(w.worstInFight, 5.0f);
}

// Levels with one, two and three turns, to the right and to the left.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, CameraFollow, ::testing::Values(5, 11, 40),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
