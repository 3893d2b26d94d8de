#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SettingsStore.h"

namespace engine {

class SqliteDatabase;

// The settings store of one player profile, kept in an SQLite file (opened as SqliteDatabase opens
// every file of ours: an unreadable one is moved aside and a fresh store started, with a warning).
//
// Durability: the file runs in write-ahead-log mode; every set is its own committed transaction
// before it returns, so a killed process loses nothing that was set. Save() checkpoints the log into
// the database with a full sync, which makes the values safe against power loss. SQLite never leaves a
// half-written file behind.
//
// Keys and values always travel as bound parameters. Main thread only. A failed operation logs an
// error, leaves LastError() set and answers false; reads then answer their fallback. A write that
// another process blocks fails after a short wait instead of stalling the game.
class SqliteSettingsStore : public SettingsStore {
 public:
  // Opens the store at `path`, creating the file and its folder when missing. nullptr when no store
  // can be had there (folder not writable, file locked by another process, ...); `error` says why.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path, std::string* error = nullptr);
  // Opens an existing store only to read it: nothing is created, moved or written, whatever the file
  // holds. nullptr when it cannot be read (missing, not a settings database, locked); `error` says why.
  // Writes through it fail with LastError() set.
  static std::unique_ptr<SqliteSettingsStore> OpenForReading(const std::string& path, std::string* error = nullptr);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) override;
  bool SetInt(std::string_view key, int value) override;
  // NaN cannot be stored (the database would keep it as a null): it is refused with a warning.
  bool SetFloat(std::string_view key, float value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  std::optional<SettingKind> KindOf(std::string_view key) override;
  bool CopyKey(std::string_view from, std::string_view to) override;
  bool DeleteKey(std::string_view key) override;
  bool DeleteAll() override;
  bool Save() override;
  std::vector<std::string> Keys() override;  // in byte order

  const std::string& Path() const;
  // Where an unreadable file found at open was moved; empty when none was.
  const std::string& MovedAside() const;
  // The message of the last failed operation; empty after a success.
  const std::string& LastError() const { return lastError_; }

 private:
  struct Statements;
  SqliteSettingsStore(std::unique_ptr<SqliteDatabase> db, std::unique_ptr<Statements> statements);
  // The store over an open database (nullptr passes through), once its statements are prepared.
  static std::unique_ptr<SqliteSettingsStore> Wrap(std::unique_ptr<SqliteDatabase> db, const std::string& path,
                                                   std::string* error);

  bool Fail(const char* what);
  bool Done(bool ok, const char* what);

  std::string lastError_;
  std::unique_ptr<SqliteDatabase> db_;
  std::unique_ptr<Statements> st_;  // finalised before the database closes
};

}  // namespace engine
