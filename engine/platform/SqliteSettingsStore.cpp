/*
 * Keeps typed settings in one key/value table, through statements prepared once and reused for the
 * life of the store. Both ways of opening get a database from SqliteDatabase and pass it to Wrap,
 * which makes a store only when the statements prepare. Reads of a key go through Lookup, which
 * resets the statement once the value is copied out; writes bind and Run. Done then records the
 * outcome in the shared lastError_.
 */
#include "engine/platform/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SqliteDatabase.h"
#include "engine/platform/SqliteStatement.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with: that class is the kind of the key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kGet = "SELECT value FROM settings WHERE key = ?1";
// One statement both creates and overwrites. Its conflict clause prepares only when key is unique,
// which makes it useful as a probe too.
constexpr const char* kSet =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kHas = "SELECT 1 FROM settings WHERE key = ?1";
// A plain insert: a key that exists already makes it fail, so nothing is ever overwritten.
constexpr const char* kCopy = "INSERT INTO settings (key, value) SELECT ?2, value FROM settings WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kKeys = "SELECT key FROM settings ORDER BY key";

// Runs a lookup of `key` and hands the row (if any) to `read`; answers whether the lookup itself worked.
template <class Read>
bool Lookup(SqliteStatement& get, std::string_view key, Read read) {
  get.BindText(1, key);
  const int rc = get.Step();
  if (rc == SQLITE_ROW) read(get);
  // Ends the read at once: a statement left on its row would hold its view of the log open and
  // could keep Save() from finishing. `read` must have copied what it needs by now.
  get.Reset();
  // No row is still a working lookup, so a missing key logs nothing. A failed bind arrives here as
  // SQLITE_MISUSE and counts as a failure.
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

}  // namespace

struct SqliteSettingsStore::Statements {
  explicit Statements(sqlite3* db)
      : get(db, kGet, true),
        set(db, kSet, true),
        has(db, kHas, true),
        copy(db, kCopy, true),
        del(db, kDelete, true),
        delAll(db, kDeleteAll, true),
        keys(db, kKeys, true) {}
  bool Ok() const { return get.Ok() && set.Ok() && has.Ok() && copy.Ok() && del.Ok() && delAll.Ok() && keys.Ok(); }

  SqliteStatement get, set, has, copy, del, delAll, keys;
};

namespace {

SqliteDatabase::Options StoreOptions() {
  SqliteDatabase::Options options;
  options.what = "settings store";
  options.schema = kSchema;
  // A table of this name with other columns (or without a unique key) is someone else's database.
  options.probes = {kGet, kSet, kCopy, kKeys};
  return options;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path, std::string* error) {
  return Wrap(SqliteDatabase::Open(path, StoreOptions(), error), path, error);
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::OpenForReading(const std::string& path, std::string* error) {
  return Wrap(SqliteDatabase::OpenForReading(path, StoreOptions(), error), path, error);
}

// A null `db` means the open failed and has already filled `error`, so that text is kept. On a
// failed prepare the message is read while the connection is still open.
std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Wrap(std::unique_ptr<SqliteDatabase> db,
                                                               const std::string& path, std::string* error) {
  if (!db) return nullptr;
  auto statements = std::make_unique<Statements>(db->Handle());
  if (!statements->Ok()) {
    if (error) *error = "cannot open settings store " + path + ": " + db->Message();
    return nullptr;
  }
  return std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(std::move(db), std::move(statements)));
}

SqliteSettingsStore::SqliteSettingsStore(std::unique_ptr<SqliteDatabase> db, std::unique_ptr<Statements> statements)
    : db_(std::move(db)), st_(std::move(statements)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

const std::string& SqliteSettingsStore::Path() const { return db_->Path(); }

const std::string& SqliteSettingsStore::MovedAside() const { return db_->MovedAside(); }

// Reads the connection's last message, so call it before anything else uses the connection.
bool SqliteSettingsStore::Fail(const char* what) {
  lastError_ = std::string(what) + " failed in " + db_->Path() + ": " + db_->Message();
  Log::Error("settings store: " + lastError_);
  return false;
}

// Hands `ok` back so that writes can return it directly; getters ignore it, since their result is
// still the fallback after a failure.
bool SqliteSettingsStore::Done(bool ok, const char* what) {
  if (!ok) return Fail(what);
  lastError_.clear();
  return true;
}

int SqliteSettingsStore::GetInt(std::string_view key, int fallback) {
  int out = fallback;
  const bool ok = Lookup(st_->get, key, [&](SqliteStatement& row) {
    // The stored class must match, with no conversion: a key set with SetFloat(1.0f) gives the
    // fallback here.
    if (row.ColumnType(0) != SQLITE_INTEGER) return;
    const std::int64_t v = row.Int(0);
    // Another program may have stored a wider integer: 5000000000 does not fit a 32-bit int, so
    // the fallback is returned instead of a truncated number.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
  });
  Done(ok, "reading a key");
  return out;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float fallback) {
  float out = fallback;
  const bool ok = Lookup(st_->get, key, [&](SqliteStatement& row) {
    if (row.ColumnType(0) == SQLITE_FLOAT) out = static_cast<float>(row.Double(0));
  });
  Done(ok, "reading a key");
  return out;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view fallback) {
  std::string out(fallback);
  const bool ok = Lookup(st_->get, key, [&](SqliteStatement& row) {
    // A stored empty string is returned as it is; the fallback is for a missing key or another
    // kind.
    if (row.ColumnType(0) == SQLITE_TEXT) out = row.Text(0);
  });
  Done(ok, "reading a key");
  return out;
}

std::optional<SettingKind> SqliteSettingsStore::KindOf(std::string_view key) {
  std::optional<SettingKind> out;
  const bool ok = Lookup(st_->get, key, [&](SqliteStatement& row) {
    switch (row.ColumnType(0)) {
      case SQLITE_INTEGER:
        out = SettingKind::Int;
        break;
      case SQLITE_FLOAT:
        out = SettingKind::Float;
        break;
      case SQLITE_TEXT:
        out = SettingKind::String;
        break;
      default:
        break;  // a blob or null written by some other tool: no kind of ours
    }
  });
  Done(ok, "reading a key");
  return out;
}

bool SqliteSettingsStore::SetInt(std::string_view key, int value) {
  return Done(st_->set.BindText(1, key).BindInt(2, value).Run(), "setting a key");
}

bool SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    lastError_ = "NaN cannot be stored";
    Log::Warning("settings store: refused to store NaN under '" + std::string(key) + "'");
    return false;
  }
  return Done(st_->set.BindText(1, key).BindDouble(2, value).Run(), "setting a key");
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  return Done(st_->set.BindText(1, key).BindText(2, value).Run(), "setting a key");
}

bool SqliteSettingsStore::HasKey(std::string_view key) {
  bool found = false;
  const bool ok = Lookup(st_->has, key, [&](SqliteStatement&) { found = true; });
  Done(ok, "looking up a key");
  return found;
}

bool SqliteSettingsStore::CopyKey(std::string_view from, std::string_view to) {
  // Taken keys and missing sources are answers, not failures of the store.
  if (!HasKey(from) || HasKey(to)) return false;
  // Another process can write between the checks above and this insert. If it took `to` meanwhile,
  // the insert fails and the value there stays.
  if (!Done(st_->copy.BindText(1, from).BindText(2, to).Run(), "copying a key")) return false;
  // If `from` vanished since the check, the insert succeeds with no row: zero changes, so the
  // answer is false with no error set.
  return sqlite3_changes(db_->Handle()) == 1;
}

// Deleting an absent key also answers true, as the statement runs through without matching a row.
bool SqliteSettingsStore::DeleteKey(std::string_view key) {
  return Done(st_->del.BindText(1, key).Run(), "deleting a key");
}

bool SqliteSettingsStore::DeleteAll() { return Done(st_->delAll.Run(), "deleting every key"); }

bool SqliteSettingsStore::Save() {
  int logFrames = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_->Handle(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
  if (rc != SQLITE_OK) return Fail("flushing to disk");
  // With 12 frames in the log and 9 copied, the flush is incomplete and false is returned. Equal
  // counts, such as 0 and 0 for an empty log, pass.
  if (copied < logFrames) {
    lastError_ = "flush incomplete: another process holds the store";
    Log::Warning("settings store: " + lastError_ + " (" + db_->Path() + ")");
    return false;
  }
  lastError_.clear();
  return true;
}

std::vector<std::string> SqliteSettingsStore::Keys() {
  std::vector<std::string> out;
  SqliteStatement& keys = st_->keys;
  int rc;
  while ((rc = keys.Step()) == SQLITE_ROW) out.push_back(keys.Text(0));
  keys.Reset();
  // Keys gathered before an error are still returned, so only LastError() tells a partial list
  // from a full one.
  Done(rc == SQLITE_DONE, "listing keys");
  return out;
}

}  // namespace engine
