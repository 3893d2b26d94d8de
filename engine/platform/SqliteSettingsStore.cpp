#include "engine/platform/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

const char* ToString(SettingKind kind) {
  switch (kind) {
    case SettingKind::Int:
      return "int";
    case SettingKind::Float:
      return "float";
    case SettingKind::String:
      return "string";
  }
  return "?";
}

namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with: that class is the kind of the key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Bound text must never be a null pointer: SQLite would store NULL instead of the empty string.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof(buf), "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// The outcome of one attempt to open the file.
enum class OpenResult { Ok, Unreadable, Failed };

}  // namespace

struct SqliteSettingsStore::Connection {
  sqlite3* db = nullptr;
  Statement get, set, has, del, delAll, keys;

  ~Connection() {
    get.reset();
    set.reset();
    has.reset();
    del.reset();
    delAll.reset();
    keys.reset();
    if (db) sqlite3_close(db);
  }

  std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  bool Prepare(Statement& out, const char* sql) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK;
  }

  // Ok, or Unreadable when the file is not a usable settings database, or Failed when it may be fine
  // but cannot be used now (permissions, locked by another process, I/O error).
  OpenResult Open(const std::string& path, std::string& error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      error = Message();
      return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db, 2000);
    auto classify = [&]() {
      error = Message();
      const int rc = sqlite3_errcode(db) & 0xff;
      return (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    // NORMAL is enough for a committed set to survive a killed process in WAL mode; Save() syncs.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema)) return classify();
    Statement check;
    if (!Prepare(check, "PRAGMA quick_check(1)")) return classify();
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return classify();
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
      error = verdict ? reinterpret_cast<const char*>(verdict) : "integrity check failed";
      return OpenResult::Unreadable;
    }
    check.reset();
    // A table of this name with other columns is someone else's database: not ours to read.
    const bool prepared =
        Prepare(get, "SELECT value FROM settings WHERE key = ?1") &&
        Prepare(set,
                "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
        Prepare(has, "SELECT 1 FROM settings WHERE key = ?1") && Prepare(del, "DELETE FROM settings WHERE key = ?1") &&
        Prepare(delAll, "DELETE FROM settings") && Prepare(keys, "SELECT key FROM settings ORDER BY key");
    if (!prepared) {
      error = Message();
      return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
  }
};

namespace {

// Moves `from` to `<from>.unreadable-<stamp>` (or with -2, -3... when that exists). Empty on failure.
std::string MoveAside(const fs::path& from, const std::string& stamp, std::string& error) {
  std::string target = from.string() + ".unreadable-" + stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n)
    target = from.string() + ".unreadable-" + stamp + "-" + std::to_string(n);
  fs::rename(from, target, ec);
  if (ec) {
    error = "cannot move " + from.string() + " aside: " + ec.message();
    return {};
  }
  return target;
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path, std::string* error) {
  std::string why;
  auto fail = [&](std::string text) -> std::unique_ptr<SqliteSettingsStore> {
    if (error) *error = "cannot open settings store " + path + ": " + text;
    return nullptr;
  };
  if (path.empty()) return fail("no path");
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return fail(ec.message());

  auto conn = std::make_unique<Connection>();
  OpenResult result = conn->Open(path, why);
  std::string movedAside;
  if (result == OpenResult::Unreadable) {
    conn.reset();
    const std::string stamp = Timestamp();
    movedAside = MoveAside(file, stamp, why);
    if (movedAside.empty()) return fail(why);
    // Companion files belong to the old file: a fresh database must not pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const fs::path side(path + suffix);
      std::string ignored;
      if (fs::exists(side, ec)) MoveAside(side, stamp, ignored);
    }
    Log::Warning("settings store " + path + " is not a readable database (" + why + "); moved it to " + movedAside +
                 " and started a fresh store");
    conn = std::make_unique<Connection>();
    result = conn->Open(path, why);
  }
  if (result != OpenResult::Ok) return fail(why);
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path, std::move(conn)));
  store->movedAside_ = std::move(movedAside);
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), db_(std::move(connection)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

void SqliteSettingsStore::Fail(const char* what) {
  lastError_ = std::string(what) + " failed in " + path_ + ": " + db_->Message();
  Log::Error("settings store: " + lastError_);
}

bool SqliteSettingsStore::Step(sqlite3_stmt* stmt, const char* what) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) Fail(what);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (ok) lastError_.clear();
  return ok;
}

sqlite3_stmt* SqliteSettingsStore::Lookup(std::string_view key) {
  sqlite3_stmt* s = db_->get.get();
  sqlite3_reset(s);
  if (BindText(s, 1, key) != SQLITE_OK) {
    Fail("reading a key");
    return nullptr;
  }
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    lastError_.clear();
    return s;
  }
  if (rc != SQLITE_DONE)
    Fail("reading a key");
  else
    lastError_.clear();
  sqlite3_reset(s);
  return nullptr;
}

int SqliteSettingsStore::GetInt(std::string_view key, int fallback) {
  sqlite3_stmt* s = Lookup(key);
  if (!s) return fallback;
  int out = fallback;
  if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(s, 0);
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
  }
  sqlite3_reset(s);
  return out;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float fallback) {
  sqlite3_stmt* s = Lookup(key);
  if (!s) return fallback;
  const float out =
      sqlite3_column_type(s, 0) == SQLITE_FLOAT ? static_cast<float>(sqlite3_column_double(s, 0)) : fallback;
  sqlite3_reset(s);
  return out;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view fallback) {
  sqlite3_stmt* s = Lookup(key);
  if (!s) return std::string(fallback);
  std::string out(fallback);
  if (sqlite3_column_type(s, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  }
  sqlite3_reset(s);
  return out;
}

std::optional<SettingKind> SqliteSettingsStore::KindOf(std::string_view key) {
  sqlite3_stmt* s = Lookup(key);
  if (!s) return std::nullopt;
  std::optional<SettingKind> out;
  switch (sqlite3_column_type(s, 0)) {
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
      break;  // a value written by some other tool: no kind of ours
  }
  sqlite3_reset(s);
  return out;
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* s = db_->set.get();
  if (BindText(s, 1, key) != SQLITE_OK || sqlite3_bind_int64(s, 2, value) != SQLITE_OK) {
    Fail("setting a key");
    sqlite3_reset(s);
    return;
  }
  Step(s, "setting a key");
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    lastError_ = "NaN cannot be stored";
    Log::Warning("settings store: refused to store NaN under '" + std::string(key) + "'");
    return;
  }
  sqlite3_stmt* s = db_->set.get();
  if (BindText(s, 1, key) != SQLITE_OK || sqlite3_bind_double(s, 2, value) != SQLITE_OK) {
    Fail("setting a key");
    sqlite3_reset(s);
    return;
  }
  Step(s, "setting a key");
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = db_->set.get();
  if (BindText(s, 1, key) != SQLITE_OK || BindText(s, 2, value) != SQLITE_OK) {
    Fail("setting a key");
    sqlite3_reset(s);
    return;
  }
  Step(s, "setting a key");
}

bool SqliteSettingsStore::HasKey(std::string_view key) {
  sqlite3_stmt* s = db_->has.get();
  if (BindText(s, 1, key) != SQLITE_OK) {
    Fail("looking up a key");
    return false;
  }
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("looking up a key");
  sqlite3_reset(s);
  return rc == SQLITE_ROW;
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = db_->del.get();
  if (BindText(s, 1, key) != SQLITE_OK) {
    Fail("deleting a key");
    sqlite3_reset(s);
    return;
  }
  Step(s, "deleting a key");
}

void SqliteSettingsStore::DeleteAll() { Step(db_->delAll.get(), "deleting every key"); }

void SqliteSettingsStore::Save() {
  int logFrames = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
  if (rc != SQLITE_OK) {
    Fail("flushing to disk");
  } else if (copied < logFrames) {
    lastError_ = "flush incomplete: another process holds the store";
    Log::Warning("settings store: " + lastError_ + " (" + path_ + ")");
  } else {
    lastError_.clear();
  }
}

std::vector<std::string> SqliteSettingsStore::Keys() {
  std::vector<std::string> out;
  sqlite3_stmt* s = db_->keys.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  }
  if (rc != SQLITE_DONE) Fail("listing keys");
  sqlite3_reset(s);
  return out;
}

}  // namespace engine
