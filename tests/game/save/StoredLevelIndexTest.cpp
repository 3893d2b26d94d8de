// The stored level index counts from 0. A save with a negative one is damaged: it is kept for a
// later look, the player is told, and the game plays from the first level with the rest of the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/TestStore.h"

namespace {

class StoredLevelIndexTest : public ::testing::TestWithParam<const char*> {
 protected:
  void Boot(const std::string& stored) {
    engine = std::make_unique<engine::Engine>();
    log = std::make_unique<engine::LogCapture>();
    engine->GetSystem<engine::Platform>().SetStore(std::make_unique<test_support::TestStore>(shared));
    shared->values.SetString("Data", stored);
    engine->CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
  }
  bool Warned(const std::string& about) const {
    for (const engine::LogLine& line : log->Lines()) {
      if (line.level == engine::LogLevel::Warning && line.text.find(about) != std::string::npos) return true;
    }
    return false;
  }
  // Whether some key other than "Data" holds exactly `text`.
  bool KeptAside(const std::string& text) {
    for (const std::string& key : shared->values.Keys()) {
      if (key != "Data" && shared->values.GetString(key) == text) return true;
    }
    return false;
  }

  std::shared_ptr<test_support::TestStore::Shared> shared = std::make_shared<test_support::TestStore::Shared>();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;
};

TEST_P(StoredLevelIndexTest, ANegativeIndexIsKeptAsideAndPlaysFromTheFirstLevel) {
  const std::string stored = std::string(R"({"Game":{"Level":{"Value":)") + GetParam() + R"(},"Coins":{"Value":40}},)" +
                             R"("Settings":{"SoundEnabled":{"Value":false}}})";
  Boot(stored);
  EXPECT_EQ(SLS::Data()->Game.Level.Value(), 0);
  EXPECT_EQ(SLS::Data()->Game.Coins.Value(), 40);
  EXPECT_FALSE(SLS::Data()->Settings.SoundEnabled.Value());
  EXPECT_TRUE(KeptAside(stored));
  EXPECT_TRUE(Warned("Game.Level"));
}

INSTANTIATE_TEST_SUITE_P(Negative, StoredLevelIndexTest, ::testing::Values("-1", "-5", "-2147483648"));

TEST_F(StoredLevelIndexTest, TheFirstAndTheLargestIndexAreReadAsTheyStand) {
  for (const int level : {0, 2147483647}) {
    const std::string stored = R"({"Game":{"Level":{"Value":)" + std::to_string(level) + "}}}";
    Boot(stored);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), level);
    EXPECT_FALSE(KeptAside(stored));
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
  }
}

}  // namespace
