// Feeds arbitrary stored values to the readers of the player's progress: the save document under
// "Data" and the two analytics counters "session_count" and "AH_GA_Level", each absent, text, a blob
// or a number, in a real profile database. The save system loads, the analytics helpers start and
// finish a level, a value changes and the game quits. It must not crash, whatever was stored, and:
// - what could not be read is kept, byte for byte, under an unreadable-version key;
// - what the game writes back reads whole.
//
// Input: one byte of kinds (two bits per key, in the order above: 0 absent, 1 text, 2 blob,
// 3 the bytes as SQLite makes a number of them), then the three values separated by 0x1e.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/ForwardingSettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/analytics/AnalyticsHelper.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/StoredDocument.h"

namespace {

constexpr const char* kKeys[] = {"Data", "session_count", "AH_GA_Level"};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "save fuzz: %s\n", what);
  abort();
}

// One profile database for the whole run: the store the game reads through, and a second connection
// that puts raw values in the way another tool (or a damaged older build) could have.
struct Profile {
  std::string folder;
  std::shared_ptr<engine::SqliteSettingsStore> store;
  sqlite3* raw = nullptr;

  Profile() {
    // In memory where the system has such a folder: every flush of the store is then cheap.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "swingrun-save-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("no temporary folder");
    folder = pattern;
    const std::string path = folder + "/default.prefs.sqlite";
    std::string error;
    store = engine::SqliteSettingsStore::Open(path, &error);
    if (!store) Fail(error.c_str());
    if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK) Fail("cannot open the database");
    Exec("PRAGMA synchronous=OFF");
  }
  ~Profile() {
    sqlite3_close(raw);
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void Exec(const char* sql) {
    if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(raw));
  }

  void Put(const char* key, int kind, std::string_view bytes) {
    static const char* kInsert[] = {nullptr, "INSERT INTO settings (key, value) VALUES (?1, CAST(?2 AS TEXT))",
                                    "INSERT INTO settings (key, value) VALUES (?1, CAST(?2 AS BLOB))",
                                    "INSERT INTO settings (key, value) VALUES (?1, CAST(?2 AS NUMERIC))"};
    if (kind == 0) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, kInsert[kind], -1, &st, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(raw));
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) Fail(sqlite3_errmsg(raw));
    sqlite3_finalize(st);
  }

  // The stored value of `key` as SQLite holds it: its type and bytes; empty type when missing.
  std::pair<std::string, std::string> Raw(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT typeof(value), CAST(value AS BLOB) FROM settings WHERE key = ?1", -1, &st,
                           nullptr) != SQLITE_OK) {
      Fail(sqlite3_errmsg(raw));
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::pair<std::string, std::string> out;
    if (sqlite3_step(st) == SQLITE_ROW) {
      out.first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const void* p = sqlite3_column_blob(st, 1);
      if (p) out.second.assign(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    }
    sqlite3_finalize(st);
    return out;
  }

  bool KeptSomewhere(const std::pair<std::string, std::string>& value) {
    for (const std::string& key : store->Keys()) {
      if (key.rfind(StoredDocument::UnreadableKey, 0) == 0 && Raw(key) == value) return true;
    }
    return false;
  }
};

Profile& TheProfile() {
  static Profile profile;
  return profile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Profile& profile = TheProfile();
  const int kinds = data[0];
  std::vector<std::string_view> values;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  for (int i = 0; i < 3; ++i) {
    const size_t cut = i < 2 ? rest.find('\x1e') : std::string_view::npos;
    values.push_back(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  profile.Exec("BEGIN");
  profile.Exec("DELETE FROM settings");
  for (int i = 0; i < 3; ++i) profile.Put(kKeys[i], (kinds >> (2 * i)) & 3, values[i]);
  profile.Exec("COMMIT");
  const auto stored = profile.Raw("Data");

  bool unreadable = false;
  {
    engine::Engine e;
    e.GetLogger().SetConsole(false);
    e.GetSystem<engine::Platform>().SetStore(std::make_unique<engine::ForwardingSettingsStore>(profile.store));
    e.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
    SaveLoadData* doc = SLS::Data();
    if (!doc) Fail("no save document");
    // Read through the store the way the save system did: anything but text that reads whole is kept.
    if (!stored.first.empty()) {
      // Empty text is no document at all: a fresh start, nothing to keep.
      const bool text = stored.first == "text";
      unreadable = !text || (!stored.second.empty() && !SaveLoadData().ReadJson(stored.second).empty());
      if (unreadable && !profile.KeptSomewhere(stored)) Fail("an unreadable save was not kept as it was");
    }
    e.CreateObject("AmplitudeHelper").AddComponent<AmplitudeHelper>();
    e.Tick(1.0f / 60.0f);  // the helper's first frame: session events
    AnalyticsHelper::Init();
    AnalyticsHelper::StartLevel();
    AnalyticsHelper::CompleteLevel();
    doc->Game.Coins.Value(doc->Game.Coins.Value() == 0 ? 1 : 0);
    doc->Game.Level.Value(doc->Game.Level.Value() == 0 ? 1 : 0);
    e.Shutdown();
  }
  if (unreadable && !profile.KeptSomewhere(stored)) Fail("a kept version was overwritten");
  if (!SaveLoadData().ReadJson(profile.store->GetString("Data")).empty()) Fail("what the game wrote does not read");
  return 0;
}
