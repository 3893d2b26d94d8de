/*
 * Boots the main scene, drives GameC through its public calls and checks the announcement trace,
 * the analytics events and the stored level. Stored indexes count from zero while level_id counts
 * from one, so index 4 is reported as 5. Tests that start from a given save pass its text to Boot,
 * and the fixture's store outlives the engine, which lets one test play two launches. The last
 * test builds GameC alone, with no save system.
 */
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "game/flow/GameC.h"

namespace {

using flow_test::kFrame;

class GameCTest : public flow_test::MainSceneTest {};

TEST_F(GameCTest, InitialisesOnceOnTheSecondFrameThenStartsTheStoredLevel) {
  Boot();
  engine->Tick(kFrame);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(engine->Time().targetFrameRate, 60);
  engine->Tick(kFrame);
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], "init @2");
  EXPECT_EQ(trace[1], "start 0 @2");
  EXPECT_EQ(trace[2], "loading @2");
  engine->RunFrames(30);
  EXPECT_EQ(CountOf("init"), 1u);
  EXPECT_EQ(Events(), std::vector<std::string>{R"(level_started {"level_id":1})"});
}

TEST_F(GameCTest, NextLevelStoresTheNextIndexAndStartsIt) {
  Boot(R"({"Game":{"Level":{"Value":4}}})");
  RunUntilLoaded();
  trace.clear();
  Game().NextLevel();
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 5);
  // The text in the store must hold the new index as soon as NextLevel returns; no frame runs in
  // between that could write it later.
  EXPECT_NE(shared->values.GetString("Data").find(R"("Level":{"Value":5})"), std::string::npos);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0].substr(0, 7), "start 5");
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(level_started {"level_id":5})", R"(level_started {"level_id":6})"}));
}

TEST_F(GameCTest, RestartsReportRestartsAndNoSecondLevelStart) {
  Boot(R"({"Game":{"Level":{"Value":2}}})");
  RunUntilLoaded();
  Game().RestartLevel();
  Game().RestartLevel();
  // One start comes from the boot and two from the restarts. CountOf compares everything up to the
  // frame tag, so "start 20" would not be counted.
  EXPECT_EQ(CountOf("start 2"), 3u);
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(level_started {"level_id":3})", R"(level_restart {"level_id":3})",
                                                R"(level_restart {"level_id":3})"}));
}

struct EndCase {
  bool won;
  const char* event;
  const char* trace;
  int storedAfter;  // the level the next launch plays
};

class GameCLevelEndTest : public GameCTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameCLevelEndTest, ReportsTheEndAndKeepsOnlyAWin) {
  Boot(R"({"Game":{"Level":{"Value":7}}})");
  RunUntilLoaded();
  Game().LevelEnd(GetParam().won);
  EXPECT_EQ(CountOf(GetParam().trace), 1u);
  EXPECT_EQ(Events().back(), std::string(GetParam().event) + R"( {"level_id":8})");
  engine.reset();  // quitting on the result screen
  // No save text is passed, so this launch reads what the first one left in the shared store: 8
  // after a win, 7 after a loss.
  Boot();
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), GetParam().storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Ends, GameCLevelEndTest,
                         ::testing::Values(EndCase{true, "level_completed", "won", 8},
                                           EndCase{false, "level_failed", "lost", 7}));

TEST(GameCWithoutSaveSystem, PlaysTheFirstLevelAndSaysWhy) {
  engine::Engine e;
  engine::LogCapture log;
  auto& game = e.CreateObject("GameC").AddComponent<GameC>();
  std::vector<int> starts;
  game.OnLevelStart.Add([&](int i) { starts.push_back(i); });
  e.RunFrames(3);
  game.NextLevel();
  // The first start comes from the frames run, the second from NextLevel, which plays index 0
  // again.
  EXPECT_EQ(starts, (std::vector<int>{0, 0}));
  EXPECT_TRUE(log.Contains("cannot advance the level: there is no save system", engine::LogLevel::Error));
}

}  // namespace
