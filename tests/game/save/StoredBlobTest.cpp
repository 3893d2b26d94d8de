#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "support/RawSettings.h"
#include "support/TempFolder.h"

namespace {

// A save document stored as a blob (by an older build or another tool) cannot be read, and is kept
// byte for byte instead of being dropped by the next write.
TEST(StoredBlob, AnUnreadableBlobUnderDataIsKeptNotDropped) {
  testing_support::TempFolder dir;
  const std::string path = dir.File("default.prefs.sqlite");
  const std::string bytes = std::string(R"({"Game":{"Level":{"Value":7}}})") + std::string("\0\xff", 2);
  engine::SqliteSettingsStore::Open(path).reset();  // makes the database
  testing_support::RawSettings raw(path);
  ASSERT_TRUE(raw.PutBlob("Data", bytes));
  {
    engine::Engine e;
    e.GetSystem<engine::Platform>().SetStore(engine::SqliteSettingsStore::Open(path));
    engine::LogCapture log;
    e.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    ASSERT_NE(SLS::Data(), nullptr);
    EXPECT_EQ(SLS::Data()->Game.Level.Value(), 0);
    SLS::Data()->Game.Coins.Value(4);
    e.Shutdown();
  }
  EXPECT_EQ(raw.Get("Data.unreadable"), std::make_pair(std::string("blob"), bytes));
  EXPECT_EQ(raw.Get("Data").first, "text");
}

}  // namespace
