#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MainSceneFixture.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "support/TempFolder.h"

namespace {

class SessionScenarioTest : public flow_test::MainSceneTest {
 protected:
  std::unique_ptr<engine::SettingsStore> OpenStore() {
    std::string error;
    auto store = engine::SqliteSettingsStore::Open(folder.File("profile.sqlite"), &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }
  testing_support::TempFolder folder;
};

TEST_F(SessionScenarioTest, ThreeLevelsWonAreStoredAndTheNextLaunchGoesOn) {
  ASSERT_FALSE(folder.Path().empty());
  Boot(std::nullopt, 12, OpenStore());
  RunUntilLoaded();
  EXPECT_EQ(trace[0], "init @2");
  EXPECT_EQ(trace[1], "start 0 @2");
  EXPECT_EQ(LoadedLevelPosition(), 1);

  for (int played = 1; played <= 3; ++played) {
    engine->RunSeconds(0.5f);  // the level is played
    Game().LevelEnd(true);
    engine->RunSeconds(0.3f);  // the win screen
    Game().NextLevel();
    RunUntilLoaded();
    EXPECT_EQ(LoadedLevelPosition(), played + 1);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), played);
  }
  EXPECT_EQ(CountOf("won"), 3u);
  EXPECT_EQ(Events(), (std::vector<std::string>{R"(level_started {"level_id":1})", R"(level_completed {"level_id":1})",
                                                R"(level_started {"level_id":2})", R"(level_completed {"level_id":2})",
                                                R"(level_started {"level_id":3})", R"(level_completed {"level_id":3})",
                                                R"(level_started {"level_id":4})"}));

  // The last level change opened a save window; a change inside it is held back until the window
  // closes, and the game quits first: the change must still reach the disk.
  SLS::Data()->Game.Coins.Value(50);
  engine.reset();
  trace.clear();
  Boot(std::nullopt, 12, OpenStore());
  RunUntilLoaded();
  EXPECT_EQ(trace[1], "start 3 @2");
  EXPECT_EQ(LoadedLevelPosition(), 4);
  EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 50);
}

}  // namespace
