#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "support/TempFolder.h"

namespace {

// The raw value of `key` in the profile database: its SQLite type and bytes.
std::pair<std::string, std::string> RawValue(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  std::pair<std::string, std::string> out;
  if (sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM settings WHERE key = ?1", -1, &st, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      out.first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const void* p = sqlite3_column_blob(st, 1);
      out.second.assign(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// A save document stored as a blob (by an older build or another tool) cannot be read, and is kept
// byte for byte instead of being dropped by the next write.
TEST(StoredBlob, AnUnreadableBlobUnderDataIsKeptNotDropped) {
  testing_support::TempFolder dir;
  const std::string path = dir.File("default.prefs.sqlite");
  const std::string bytes = std::string(R"({"Game":{"Level":{"Value":7}}})") + std::string("\0\xff", 2);
  engine::SqliteSettingsStore::Open(path).reset();  // makes the database
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO settings (key, value) VALUES ('Data', ?1)", -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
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
  EXPECT_EQ(RawValue(path, "Data.unreadable"), std::make_pair(std::string("blob"), bytes));
  EXPECT_EQ(RawValue(path, "Data").first, "text");
}

}  // namespace
