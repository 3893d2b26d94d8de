#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/services/EventQueue.h"

namespace engine {

class SqliteDatabase;

// The durable event queue: one SQLite database file in the profile's data folder. Every append is
// committed before it returns, so events survive going offline and the game being killed. Sequence
// numbers keep growing across runs and deletions, and so do the counts of dropped events.
class SqliteEventQueue : public EventQueue {
 public:
  // Opens (or makes) the database at `path`. A file that is not a readable queue is moved aside (never
  // deleted, so it can still be looked at) and a fresh queue is started, with a warning. nullptr when
  // no queue can be had there; `error` says why.
  static std::unique_ptr<SqliteEventQueue> Open(const std::string& path, std::string* error = nullptr);
  // Opens an existing queue only to read it: nothing is created or written. Appends and removals
  // through it fail.
  static std::unique_ptr<SqliteEventQueue> OpenForReading(const std::string& path, std::string* error = nullptr);
  ~SqliteEventQueue() override;
  SqliteEventQueue(const SqliteEventQueue&) = delete;
  SqliteEventQueue& operator=(const SqliteEventQueue&) = delete;

  bool Append(QueuedEvent& event) override;
  std::vector<QueuedEvent> Oldest(std::string_view stream, std::size_t limit) const override;
  bool Remove(const std::vector<std::int64_t>& sequences) override;
  std::size_t Count(std::string_view stream = {}) const override;
  void SetStreamCap(std::size_t events) override { cap_ = events < 1 ? 1 : events; }
  std::size_t StreamCap() const override { return cap_; }
  std::uint64_t Dropped(std::string_view stream = {}) const override;

  const std::string& Path() const;
  // Where an unreadable file found at open was moved; empty when none was.
  const std::string& MovedAside() const;
  // The last database error, empty while all is well.
  const std::string& LastError() const { return lastError_; }

 private:
  explicit SqliteEventQueue(std::unique_ptr<SqliteDatabase> db);
  bool Fail(const char* what) const;
  // Drops the oldest events of `stream` beyond the cap, inside the caller's transaction.
  bool Trim(const std::string& stream);

  std::unique_ptr<SqliteDatabase> db_;
  std::size_t cap_ = kDefaultStreamCap;
  std::set<std::string, std::less<>> warned_;  // streams whose dropping was logged in this run
  mutable std::string lastError_;
};

}  // namespace engine
