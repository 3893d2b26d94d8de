// A won level is kept at the win itself: a game that ends on the win screen (closed, crashed, killed)
// goes on with the next level, while everything the win shows and reports keeps the won level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainSceneFixture.h"
#include "engine/services/MemoryEventQueue.h"
#include "game/save/SaveLoadSystem.h"

namespace {

// An analytics queue that notes, for every event queued, what the store held for the save then.
class SaveWatchingQueue : public engine::MemoryEventQueue {
 public:
  SaveWatchingQueue(std::shared_ptr<test_support::TestStore::Shared> shared, std::vector<std::string>& seen)
      : shared_(std::move(shared)), seen_(seen) {}
  bool Append(engine::QueuedEvent& event) override {
    seen_.push_back(event.name + " " + shared_->values.GetString("Data") +
                    " AH_GA_Level=" + std::to_string(shared_->values.GetInt("AH_GA_Level", 0)));
    return engine::MemoryEventQueue::Append(event);
  }

 private:
  std::shared_ptr<test_support::TestStore::Shared> shared_;
  std::vector<std::string>& seen_;
};

class KeptWinTest : public flow_test::MainSceneTest {
 protected:
  // What the store holds for the save document now: all that a killed game leaves behind.
  std::string OnDisk() { return shared->values.GetString("Data"); }
};

TEST_F(KeptWinTest, TheWinIsWrittenAtOnceWithTheLevelsCoins) {
  Boot(R"({"Game":{"Level":{"Value":7},"Coins":{"Value":10}}})");
  RunUntilLoaded();
  // Coins of the level: the first change is written, the later ones wait in the open save window.
  SLS::Data()->Game.Coins.Value(12);
  SLS::Data()->Game.Coins.Value(16);
  ASSERT_TRUE(SaveLoadSystem::Instance()->NeedSave());
  const size_t writes = shared->dataWrites.size();
  Game().LevelEnd(true);
  EXPECT_EQ(shared->dataWrites.size(), writes + 1) << "one write holds the win";
  EXPECT_NE(OnDisk().find(R"("Level":{"Value":8},"Coins":{"Value":16})"), std::string::npos) << OnDisk();

  // The game is killed on the win screen: the next launch plays the next level with the coins.
  const std::string left = OnDisk();
  engine.reset();
  shared = std::make_shared<test_support::TestStore::Shared>();
  trace.clear();
  Boot(left);
  RunUntilLoaded();
  EXPECT_EQ(trace[1], "start 8 @2");
  EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 16);
  EXPECT_EQ(Events(), std::vector<std::string>{R"(level_started {"level_id":9})"});
}

TEST_F(KeptWinTest, TheWinIsStoredBeforeAnythingReportsIt) {
  Boot(R"({"Game":{"Level":{"Value":7},"Coins":{"Value":10}}})");
  RunUntilLoaded();
  SLS::Data()->Game.Coins.Value(12);
  SLS::Data()->Game.Coins.Value(16);  // waits in the open save window
  std::vector<std::string> queued;
  engine->GetSystem<engine::AnalyticsServices>().SetQueue(std::make_unique<SaveWatchingQueue>(shared, queued));
  queued.clear();  // what the queue took over from the one before
  std::vector<std::string> heard;
  Game().OnLevelEnd.Add([&](bool) { heard.push_back(shared->values.GetString("Data")); });
  Game().LevelEnd(true);
  // A game killed at any event of the win goes on with the next level, its coins kept, and the
  // completed-level counter has not been raised before that.
  ASSERT_FALSE(queued.empty());
  for (const std::string& q : queued) {
    EXPECT_NE(q.find(R"("Level":{"Value":8},"Coins":{"Value":16})"), std::string::npos) << q;
  }
  EXPECT_NE(queued.front().find("AH_GA_Level=0"), std::string::npos) << queued.front();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].find(R"("Level":{"Value":8})"), std::string::npos) << heard[0];
  // Every report still names the won level.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{R"(level_started {"level_id":8})", R"(level_completed {"level_id":8})"}));
}

TEST_F(KeptWinTest, TheWinReportsTheWonLevelAndNextLevelGoesOnWithoutASecondStep) {
  Boot(R"({"Game":{"Level":{"Value":7}}})");
  RunUntilLoaded();
  std::vector<int> playedAtTheEnd;
  Game().OnLevelEnd.Add([&](bool) { playedAtTheEnd.push_back(Game().PlayedLevel()); });
  Game().LevelEnd(true);
  // An enemy that touches the hero after the last kill ends the level once more.
  Game().LevelEnd(true);
  EXPECT_EQ(playedAtTheEnd, (std::vector<int>{7, 7})) << "listeners of both ends read the won level";
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 8);

  trace.clear();
  Game().NextLevel();
  RunUntilLoaded();
  EXPECT_EQ(trace[0].substr(0, 7), "start 8");
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 8);
  EXPECT_EQ(LoadedLevelPosition(), 9);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{R"(level_started {"level_id":8})", R"(level_completed {"level_id":8})",
                                      R"(level_completed {"level_id":8})", R"(level_started {"level_id":9})"}));
  // The next win advances again.
  Game().LevelEnd(true);
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 9);
}

TEST_F(KeptWinTest, ALossKeepsTheLevelAndARestartAfterAWinPlaysTheNextOne) {
  Boot(R"({"Game":{"Level":{"Value":2}}})");
  RunUntilLoaded();
  Game().LevelEnd(false);
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 2);
  Game().RestartLevel();
  RunUntilLoaded();
  Game().LevelEnd(true);
  trace.clear();
  Game().RestartLevel();  // the won level is behind the player
  EXPECT_EQ(trace[0].substr(0, 7), "start 3");
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(level_started {"level_id":3})", R"(level_failed {"level_id":3})",
                                                R"(level_restart {"level_id":3})", R"(level_completed {"level_id":3})",
                                                R"(level_started {"level_id":4})"}));
}

TEST_F(KeptWinTest, AListenerThatMovesOnAtTheEndAdvancesOnlyOnce) {
  Boot(R"({"Game":{"Level":{"Value":4}}})");
  RunUntilLoaded();
  Game().OnLevelEnd.Add([this](bool won) {
    if (won) Game().NextLevel();
  });
  Game().LevelEnd(true);
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 5);
}

TEST_F(KeptWinTest, AJumpMadeAfterTheWinIsWhatTheNextLevelAdvancesFrom) {
  Boot(R"({"Game":{"Level":{"Value":4}}})");
  RunUntilLoaded();
  Game().LevelEnd(true);
  SLS::Data()->Game.Level.Value(9);  // the testers' console stores another level
  Game().NextLevel();
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 10);
}

}  // namespace
