#include "engine/services/SqliteEventQueue.h"

#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " stream TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " properties TEXT NOT NULL,"
    " time_ms INTEGER NOT NULL,"
    " session_id INTEGER NOT NULL,"
    " device_id TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS events_stream ON events(stream, seq);";

// A prepared statement that finalises itself. Values always go in through bindings, never into the
// SQL text.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return ok_; }
  void Bind(int i, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL rather than ''.
    const char* data = text.empty() ? "" : text.data();
    ok_ = ok_ && sqlite3_bind_text(stmt_, i, data, static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  void Bind(int i, std::int64_t v) { ok_ = ok_ && sqlite3_bind_int64(stmt_, i, v) == SQLITE_OK; }
  int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) {
    const auto* p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

}  // namespace

std::unique_ptr<SqliteEventQueue> SqliteEventQueue::Open(const std::string& path, std::string* error) {
  auto fail = [&](sqlite3* db, const std::string& why) -> std::unique_ptr<SqliteEventQueue> {
    if (error) *error = "analytics queue " + path + ": " + why;
    if (db) sqlite3_close(db);
    return nullptr;
  };
  if (path.empty()) return fail(nullptr, "no path given");
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    return fail(db, db ? sqlite3_errmsg(db) : "out of memory");
  }
  sqlite3_busy_timeout(db, 2000);
  // FULL sync: an event that Append() accepted is on disk even if the device loses power next.
  char* msg = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &msg) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
    std::string why = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return fail(db, why);
  }
  // A file that is a database but not ours (a table of that name with other columns) is refused here
  // rather than failing on every append later.
  {
    Statement check(db, "SELECT seq, stream, name, properties, time_ms, session_id, device_id FROM events LIMIT 0");
    if (!check.Ok() || check.Step() != SQLITE_DONE) return fail(db, sqlite3_errmsg(db));
  }
  return std::unique_ptr<SqliteEventQueue>(new SqliteEventQueue(db, path));
}

SqliteEventQueue::~SqliteEventQueue() { sqlite3_close(db_); }

void SqliteEventQueue::Fail(const char* what) const {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  Log::Error("analytics queue: " + lastError_);
}

bool SqliteEventQueue::Append(QueuedEvent& event) {
  Statement st(db_,
               "INSERT INTO events (stream, name, properties, time_ms, session_id, device_id) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  st.Bind(1, event.stream);
  st.Bind(2, event.name);
  st.Bind(3, event.properties);
  st.Bind(4, event.timeMs);
  st.Bind(5, event.sessionId);
  st.Bind(6, event.deviceId);
  if (st.Step() != SQLITE_DONE) {
    Fail("append");
    return false;
  }
  event.sequence = sqlite3_last_insert_rowid(db_);
  lastError_.clear();
  return true;
}

std::vector<QueuedEvent> SqliteEventQueue::Oldest(std::string_view stream, std::size_t limit) const {
  std::vector<QueuedEvent> out;
  Statement st(db_,
               "SELECT seq, stream, name, properties, time_ms, session_id, device_id FROM events "
               "WHERE (?1 = '' OR stream = ?1) ORDER BY seq LIMIT ?2");
  st.Bind(1, stream);
  const auto max = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
  st.Bind(2, static_cast<std::int64_t>(limit > max ? max : limit));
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
  if (rc != SQLITE_DONE) Fail("read");
  return out;
}

bool SqliteEventQueue::Remove(const std::vector<std::int64_t>& sequences) {
  if (sequences.empty()) return true;
  // One transaction: either the whole uploaded batch leaves the queue or none of it does.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("remove");
    return false;
  }
  Statement st(db_, "DELETE FROM events WHERE seq = ?1");
  for (std::int64_t seq : sequences) {
    st.Bind(1, seq);
    if (st.Step() != SQLITE_DONE) {
      Fail("remove");
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    st.Reset();
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("remove");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

std::size_t SqliteEventQueue::Count(std::string_view stream) const {
  Statement st(db_, "SELECT COUNT(*) FROM events WHERE (?1 = '' OR stream = ?1)");
  st.Bind(1, stream);
  if (st.Step() != SQLITE_ROW) {
    Fail("count");
    return 0;
  }
  return static_cast<std::size_t>(st.Int(0));
}

}  // namespace engine
