/*
 * Stores events as rows of one SQLite table, where the row key is the sequence number and
 * therefore the age order. Append inserts, trims the stream to its cap and counts what was
 * dropped, all in one transaction; Remove deletes a batch in another. Failures pass through Fail,
 * which keeps the message for LastError and logs it; the reading methods then return what they
 * have, or 0.
 */
#include "engine/services/SqliteEventQueue.h"

#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SqliteDatabase.h"
#include "engine/platform/SqliteStatement.h"

namespace engine {

namespace {

// AUTOINCREMENT keeps SQLite from giving a number out again after the newest rows are deleted,
// which a plain integer key would allow. The index on stream and seq serves both the ordered reads
// of one stream and the trim.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " stream TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " properties TEXT NOT NULL,"
    " time_ms INTEGER NOT NULL,"
    " session_id INTEGER NOT NULL,"
    " device_id TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_stream ON events(stream, seq);"
    "CREATE TABLE IF NOT EXISTS dropped (stream TEXT PRIMARY KEY NOT NULL, count INTEGER NOT NULL) WITHOUT ROWID;";
constexpr const char* kInsert =
    "INSERT INTO events (stream, name, properties, time_ms, session_id, device_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
// An empty ?1 turns the stream filter off, so events of all streams come back in one order.
constexpr const char* kSelect =
    "SELECT seq, stream, name, properties, time_ms, session_id, device_id FROM events "
    "WHERE (?1 = '' OR stream = ?1) ORDER BY seq LIMIT ?2";
// Every event of the stream at or before the newest one that is `cap` places from the end.
constexpr const char* kTrim =
    "DELETE FROM events WHERE stream = ?1 AND seq <= "
    "(SELECT seq FROM events WHERE stream = ?1 ORDER BY seq DESC LIMIT 1 OFFSET ?2)";
// The first drop of a stream makes its row; later ones add to the count already there.
constexpr const char* kCountDropped =
    "INSERT INTO dropped (stream, count) VALUES (?1, ?2) ON CONFLICT (stream) DO UPDATE SET count = count + ?2";
// SUM over no rows is NULL, which COALESCE turns into 0 for a stream that has dropped nothing.
constexpr const char* kDropped = "SELECT COALESCE(SUM(count), 0) FROM dropped WHERE (?1 = '' OR stream = ?1)";

// SQLite integers are signed. A huge cap cast directly would turn negative, and SQLite reads a
// negative OFFSET as 0, so the trim would delete the whole stream.
std::int64_t Clamp(std::size_t n) {
  const auto max = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(n > max ? max : n);
}

}  // namespace

namespace {

SqliteDatabase::Options QueueOptions() {
  SqliteDatabase::Options options;
  options.what = "analytics queue";
  options.schema = kSchema;
  // A file that is a database but not ours (a table of that name with other columns) is moved aside
  // here rather than failing on every append later.
  options.probes = {kInsert, kSelect, kTrim, kCountDropped};
  // FULL sync: an event that Append() accepted is on disk even if the device loses power next.
  options.syncEveryCommit = true;
  return options;
}

}  // namespace

std::unique_ptr<SqliteEventQueue> SqliteEventQueue::Open(const std::string& path, std::string* error) {
  auto db = SqliteDatabase::Open(path, QueueOptions(), error);
  if (!db) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SqliteEventQueue>(new SqliteEventQueue(std::move(db)));
}

std::unique_ptr<SqliteEventQueue> SqliteEventQueue::OpenForReading(const std::string& path, std::string* error) {
  auto db = SqliteDatabase::OpenForReading(path, QueueOptions(), error);
  if (!db) return nullptr;
  return std::unique_ptr<SqliteEventQueue>(new SqliteEventQueue(std::move(db)));
}

SqliteEventQueue::SqliteEventQueue(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}

SqliteEventQueue::~SqliteEventQueue() = default;

const std::string& SqliteEventQueue::Path() const { return db_->Path(); }

const std::string& SqliteEventQueue::MovedAside() const { return db_->MovedAside(); }

// Const because the reading methods report through it too, hence the mutable lastError_. It
// returns false so that a caller can fail and return in one statement.
bool SqliteEventQueue::Fail(const char* what) const {
  lastError_ = std::string(what) + ": " + db_->Message();
  Log::Error("analytics queue: " + lastError_);
  return false;
}

bool SqliteEventQueue::Trim(const std::string& stream) {
  SqliteStatement trim(db_->Handle(), kTrim);
  // With a cap of 3 and rows 1, 2, 5 and 7, skipping three from the newest lands on 1, so row 1
  // goes and three stay. With three rows or fewer the subquery yields NULL, and nothing is
  // deleted.
  if (!trim.BindText(1, stream).BindInt(2, Clamp(cap_)).Run()) return false;
  // Read before the next statement runs, because sqlite3_changes reports on the latest insert,
  // update or delete.
  const int dropped = sqlite3_changes(db_->Handle());
  if (dropped == 0) return true;
  SqliteStatement count(db_->Handle(), kCountDropped);
  if (!count.BindText(1, stream).BindInt(2, dropped).Run()) return false;
  if (warned_.insert(stream).second) {
    Log::Warning("analytics queue: stream '" + stream + "' holds " + std::to_string(cap_) +
                 " events, the most it keeps; its oldest events are dropped from now on");
  }
  return true;
}

bool SqliteEventQueue::Append(QueuedEvent& event) {
  // One transaction: the new event and the trim that keeps its stream within the cap go together.
  if (!db_->Begin()) return Fail("append");
  SqliteStatement insert(db_->Handle(), kInsert);
  insert.BindText(1, event.stream)
      .BindText(2, event.name)
      .BindText(3, event.properties)
      .BindInt(4, event.timeMs)
      .BindInt(5, event.sessionId)
      .BindText(6, event.deviceId);
  if (insert.Step() != SQLITE_DONE || !Trim(event.stream) || !db_->Commit()) {
    // The message is taken before Rollback, which may run statements of its own on the same
    // connection.
    Fail("append");
    db_->Rollback();
    return false;
  }
  // Trim may have inserted into the dropped table since, but that table is WITHOUT ROWID and
  // leaves the last insert rowid alone, so this is still the event's key. It is set after the
  // commit, so a failed append leaves the caller's sequence unchanged.
  event.sequence = sqlite3_last_insert_rowid(db_->Handle());
  lastError_.clear();
  return true;
}

std::vector<QueuedEvent> SqliteEventQueue::Oldest(std::string_view stream, std::size_t limit) const {
  std::vector<QueuedEvent> out;
  SqliteStatement st(db_->Handle(), kSelect);
  st.BindText(1, stream).BindInt(2, Clamp(limit));
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
    QueuedEvent e;
    e.sequence = st.Int(0);
    e.stream = st.Text(1);
    e.name = st.Text(2);
    e.properties = st.Text(3);
    e.timeMs = st.Int(4);
    e.sessionId = st.Int(5);
    e.deviceId = st.Text(6);
    out.push_back(std::move(e));
  }
  // The loop also ends on an error; the rows read up to then are still returned.
  if (rc != SQLITE_DONE) Fail("read");
  return out;
}

bool SqliteEventQueue::Remove(const std::vector<std::int64_t>& sequences) {
  if (sequences.empty()) return true;
  // One transaction: either the whole uploaded batch leaves the queue or none of it does.
  if (!db_->Begin()) return Fail("remove");
  SqliteStatement st(db_->Handle(), "DELETE FROM events WHERE seq = ?1");
  for (std::int64_t seq : sequences) {
    // Deleting a number that has no row is no error in SQLite, so a batch partly trimmed while it
    // was being uploaded can still be removed.
    if (!st.BindInt(1, seq).Run()) {
      Fail("remove");
      db_->Rollback();
      return false;
    }
  }
  if (!db_->Commit()) {
    Fail("remove");
    db_->Rollback();
    return false;
  }
  return true;
}

std::size_t SqliteEventQueue::Count(std::string_view stream) const {
  SqliteStatement st(db_->Handle(), "SELECT COUNT(*) FROM events WHERE (?1 = '' OR stream = ?1)");
  st.BindText(1, stream);
  if (st.Step() != SQLITE_ROW) {
    Fail("count");
    // A failed count looks like an empty queue to the caller; lastError_ tells the two apart.
    return 0;
  }
  return static_cast<std::size_t>(st.Int(0));
}

std::uint64_t SqliteEventQueue::Dropped(std::string_view stream) const {
  SqliteStatement st(db_->Handle(), kDropped);
  st.BindText(1, stream);
  if (st.Step() != SQLITE_ROW) {
    Fail("count dropped");
    return 0;
  }
  return static_cast<std::uint64_t>(st.Int(0));
}

}  // namespace engine
