#pragma once

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// One SQLite file of the game's own (a settings store, the analytics queue), opened the same way for
// each: write-ahead log, the schema made when missing, an integrity check, and the store's own
// statements tried once to prove that the tables are ours.
//
// A file that fails those checks (not a database, damaged, someone else's tables) is never deleted:
// it is moved aside as `<file>.unreadable-<time>` with its -wal/-shm/-journal companions, a warning
// names both paths, and a fresh database takes its place. A file that may be fine but cannot be used
// now (no access, an I/O error, locked) is left alone and the open fails with the reason.
//
// Once open, a statement that waits for another process's write lock gives up after kBusyTimeoutMs:
// the caller keeps what it meant to write and tries again later, rather than stalling the frame.
class SqliteDatabase {
 public:
  static constexpr int kOpenBusyTimeoutMs = 2000;
  static constexpr int kBusyTimeoutMs = 50;

  struct Options {
    std::string what;                 // how messages name the file: "settings store", "analytics queue"
    std::string schema;               // CREATE ... IF NOT EXISTS statements, run at every open
    std::vector<std::string> probes;  // statements that must prepare on a file of ours
    bool syncEveryCommit = false;     // synchronous=FULL; NORMAL keeps commits through a killed process
  };

  // Opens or makes the file at `path`, making its folder when missing. nullptr when no database can be
  // had there; `error` then says why.
  static std::unique_ptr<SqliteDatabase> Open(const std::string& path, const Options& options,
                                              std::string* error = nullptr);
  // Opens an existing file only to read it, for tools that look into a profile: nothing is made,
  // moved or written, and no -wal/-shm files appear next to a file whose log is gone (it is read
  // immutable then; a log that is there, its writer running or killed, is read too). A file that
  // fails the checks is reported and left as it is. Every write through the connection fails.
  static std::unique_ptr<SqliteDatabase> OpenForReading(const std::string& path, const Options& options,
                                                        std::string* error = nullptr);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }
  // Where an unreadable file found at open was moved; empty when none was.
  const std::string& MovedAside() const { return movedAside_; }
  // The text of the connection's last error.
  std::string Message() const;

  // Runs statements that answer no rows; false on the first failure.
  bool Exec(const char* sql);
  // A write transaction that takes the write lock at once (BEGIN IMMEDIATE).
  bool Begin();
  bool Commit();
  void Rollback();

 private:
  SqliteDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  sqlite3* db_;
  std::string path_;
  std::string movedAside_;
};

}  // namespace engine
