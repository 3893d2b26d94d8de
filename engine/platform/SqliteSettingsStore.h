#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class SettingKind : int { Int = 0, Float = 1, String = 2 };
const char* ToString(SettingKind kind);

// The settings store of one player profile, kept in an SQLite file.
//
// Durability: the file runs in write-ahead-log mode; every set is its own committed transaction
// before it returns, so a killed process loses nothing that was set. Save() checkpoints the log into
// the database with a full sync, which makes the values safe against power loss. SQLite never leaves a
// half-written file behind.
//
// Keys and values always travel as bound parameters. A file that is not a readable settings database
// is moved aside as `<file>.unreadable-<time>` (with its -wal/-shm/-journal companions), a warning is
// logged, and a fresh store is used: nothing is deleted.
//
// Main thread only. A failed operation logs an error and leaves LastError() set; reads then answer
// their fallback.
class SqliteSettingsStore : public SettingsStore {
 public:
  // Opens the store at `path`, creating the file and its folder when missing. nullptr when no store
  // can be had there (folder not writable, file locked by another process, ...); `error` says why.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path, std::string* error = nullptr);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  void SetInt(std::string_view key, int value) override;
  // NaN cannot be stored (the database would keep it as a null): it is refused with a warning.
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Save() override;
  std::vector<std::string> Keys() override;  // in byte order

  // The kind of value a key holds; empty when the key is missing.
  std::optional<SettingKind> KindOf(std::string_view key);

  const std::string& Path() const { return path_; }
  // Where an unreadable file found at open was moved; empty when none was.
  const std::string& MovedAside() const { return movedAside_; }
  // The message of the last failed operation; empty after a success.
  const std::string& LastError() const { return lastError_; }

 private:
  struct Statements;
  struct Connection;
  SqliteSettingsStore(std::string path, std::unique_ptr<Connection> connection);

  // Runs `stmt` (already bound) to its end; false and an error logged on failure.
  bool Step(sqlite3_stmt* stmt, const char* what);
  void Fail(const char* what);
  sqlite3_stmt* Lookup(std::string_view key);  // positioned on the key's row, or nullptr

  std::string path_;
  std::string movedAside_;
  std::string lastError_;
  std::unique_ptr<Connection> db_;
};

}  // namespace engine
