// Stored level indexes at the edges of what the save may hold: near the int limit nothing overflows,
// below zero the save is not trusted.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "game/combat/FinishSpawner.h"
#include "game/hero/LevelScene.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

class LevelIndexLimitsTest : public flow_test::MainSceneTest {};

TEST_F(LevelIndexLimitsTest, TheLargestIndexIsPlayedAndReportedWithoutOverflow) {
  Boot(R"({"Game":{"Level":{"Value":2147483647}}})");
  RunUntilLoaded();
  EXPECT_EQ(trace[1], "start 2147483647 @2");
  EXPECT_EQ(LoadedLevelPosition(), kMax % 12 + 1);
  Game().LevelEnd(true);
  Game().RestartLevel();
  Game().NextLevel();
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), kMax);
  EXPECT_TRUE(log->Contains("the level index is at its largest and stays there"));
  // Level numbers as players see them stop at the limit too.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          R"(level_started {"level_id":2147483647})", R"(level_completed {"level_id":2147483647})",
                          R"(level_restart {"level_id":2147483647})", R"(level_started {"level_id":2147483647})"}));
}

TEST_F(LevelIndexLimitsTest, ANegativeStoredIndexPlaysTheFirstLevel) {
  Boot(R"({"Game":{"Level":{"Value":-5},"Coins":{"Value":30}}})");
  RunUntilLoaded();
  EXPECT_EQ(trace[1], "start 0 @2");
  EXPECT_EQ(LoadedLevelPosition(), 1);
  EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 30);
  EXPECT_EQ(Events(), std::vector<std::string>{R"(level_started {"level_id":1})"});
}

struct FinishCase {
  int level;
  int spawners;
};

class FinishCountLimits : public hero_test::LevelScene, public ::testing::WithParamInterface<FinishCase> {};

// 3 L + 15 for each spawner and S (L + 5) 3 in all, exact where they fit and at the limit where not.
TEST_P(FinishCountLimits, TheFinishCountStaysPositive) {
  Load(
      [&](LevelController& lc) {
        for (int i = 0; i < GetParam().spawners; ++i)
          lc._spawners.emplace_back(&e.CreateObject("Spawner").AddComponent<FinishSpawner>());
      },
      GetParam().level);
  level->StartFinish();
  const std::int64_t exact = std::int64_t{GetParam().spawners} * (std::int64_t{GetParam().level} + 5) * 3;
  EXPECT_EQ(level->FinishEnemyCount(), exact > kMax ? kMax : exact);
  level->EnemyKilled();
  EXPECT_GT(level->FinishEnemyCount(), 0);
  EXPECT_TRUE(levelEnds.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishCountLimits,
                         ::testing::Values(FinishCase{kMax, 1}, FinishCase{kMax - 4, 1}, FinishCase{715827877, 1},
                                           FinishCase{715827878, 1}, FinishCase{357913936, 2}, FinishCase{1000000, 3}));

}  // namespace
