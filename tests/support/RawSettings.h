#pragma once

#include <sqlite3.h>

#include <string>
#include <utility>

namespace testing_support {

// A profile database opened beside the store, the way another tool (or a damaged older build) could
// write to it: values go in and come out as SQLite holds them, whatever their type.
class RawSettings {
 public:
  explicit RawSettings(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawSettings() { sqlite3_close(db_); }
  RawSettings(const RawSettings&) = delete;
  RawSettings& operator=(const RawSettings&) = delete;

  // Stores `bytes` as a blob under `key`; false when that failed.
  bool PutBlob(const std::string& key, const std::string& bytes) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1, &st, nullptr) !=
        SQLITE_OK) {
      return false;
    }
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
  }

  // The SQLite type of the value of `key` ("blob", "text", "integer", ...) and its bytes; an empty
  // type when the key is missing.
  std::pair<std::string, std::string> Get(const std::string& key) {
    std::pair<std::string, std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT typeof(value), CAST(value AS BLOB) FROM settings WHERE key = ?1", -1, &st,
                           nullptr) != SQLITE_OK) {
      return out;
    }
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      out.first = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (const void* p = sqlite3_column_blob(st, 1)) {
        out.second.assign(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, 1)));
      }
    }
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
