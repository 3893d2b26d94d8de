#pragma once

#include <memory>
#include <string>

#include "engine/services/EventQueue.h"

struct sqlite3;

namespace engine {

// The durable event queue: one SQLite database file in the profile's data folder. Every append is
// committed before it returns, so events survive going offline and the game being killed. Sequence
// numbers keep growing across runs and deletions.
class SqliteEventQueue : public EventQueue {
 public:
  // Opens (or makes) the database at `path`. On failure answers nullptr and says why in `error`; an
  // existing file is never deleted or overwritten, so a damaged queue can still be looked at.
  static std::unique_ptr<SqliteEventQueue> Open(const std::string& path, std::string* error = nullptr);
  ~SqliteEventQueue() override;
  SqliteEventQueue(const SqliteEventQueue&) = delete;
  SqliteEventQueue& operator=(const SqliteEventQueue&) = delete;

  bool Append(QueuedEvent& event) override;
  std::vector<QueuedEvent> Oldest(std::string_view stream, std::size_t limit) const override;
  bool Remove(const std::vector<std::int64_t>& sequences) override;
  std::size_t Count(std::string_view stream = {}) const override;

  const std::string& Path() const { return path_; }
  // The last database error, empty while all is well.
  const std::string& LastError() const { return lastError_; }

 private:
  SqliteEventQueue(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  void Fail(const char* what) const;

  sqlite3* db_;  // owned; closed by the destructor
  std::string path_;
  mutable std::string lastError_;
};

}  // namespace engine
