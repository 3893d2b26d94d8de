#include "engine/platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/SqliteStatement.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

enum class Outcome { Ok, Unreadable, Failed };

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof(buf), "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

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

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// One attempt: Ok with `db` open, Unreadable when the file is not a usable database of this kind,
// Failed when it may be fine but cannot be used now. `db` is closed unless Ok.
Outcome TryOpen(const std::string& path, const SqliteDatabase::Options& options, sqlite3*& db, std::string& error) {
  auto finish = [&](Outcome outcome) {
    if (outcome != Outcome::Ok) {
      sqlite3_close_v2(db);  // at once, or as soon as a statement still open is finalised
      db = nullptr;
    }
    return outcome;
  };
  // Not a database or a damaged one is unreadable; so is a plain SQL error from our own fixed schema,
  // which only a table or index of the same name in another shape can cause. Anything else (no access,
  // I/O, locked) may pass.
  auto classify = [&](bool schema) {
    error = ErrorText(db);
    const int rc = sqlite3_extended_errcode(db) & 0xff;
    const bool foreign = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || (schema && rc == SQLITE_ERROR);
    return finish(foreign ? Outcome::Unreadable : Outcome::Failed);
  };
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = ErrorText(db);
    return finish(Outcome::Failed);
  }
  sqlite3_busy_timeout(db, SqliteDatabase::kOpenBusyTimeoutMs);
  auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  // Everything up to the commit below only reads the file or is rolled back, so a file that turns out
  // not to be ours is moved aside exactly as it was found.
  {
    SqliteStatement check(db, "PRAGMA quick_check(1)");
    if (check.Step() != SQLITE_ROW) return classify(false);
    const std::string verdict = check.Text(0);
    if (verdict != "ok") {
      error = verdict.empty() ? "integrity check failed" : verdict;
      return finish(Outcome::Unreadable);
    }
  }
  if (!exec("BEGIN IMMEDIATE")) return classify(false);
  if (!exec(options.schema.c_str())) return classify(true);  // closing the connection rolls back
  // A table of one of our names with other columns belongs to someone else's database.
  for (const std::string& sql : options.probes) {
    SqliteStatement probe(db, sql);
    if (!probe.Ok()) {
      error = ErrorText(db);
      return finish(Outcome::Unreadable);
    }
  }
  if (!exec("COMMIT")) return classify(false);
  const char* sync = options.syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (!exec("PRAGMA journal_mode=WAL") || !exec(sync)) return classify(false);
  sqlite3_busy_timeout(db, SqliteDatabase::kBusyTimeoutMs);
  return Outcome::Ok;
}

// The URI that opens `path` read-only; immutable when the file has no write-ahead log beside it.
std::string ReadingUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  std::error_code ec;
  return uri + (fs::exists(path + "-wal", ec) ? "?mode=ro" : "?mode=ro&immutable=1");
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenForReading(const std::string& path, const Options& options,
                                                               std::string* error) {
  sqlite3* db = nullptr;
  auto fail = [&](const std::string& text) -> std::unique_ptr<SqliteDatabase> {
    if (error) *error = "cannot read " + options.what + " " + path + ": " + text;
    sqlite3_close_v2(db);
    return nullptr;
  };
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return fail(path.empty() ? "no path" : "no such file");
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE;
  if (sqlite3_open_v2(ReadingUri(path).c_str(), &db, flags, nullptr) != SQLITE_OK) return fail(ErrorText(db));
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  {
    SqliteStatement check(db, "PRAGMA quick_check(1)");
    if (check.Step() != SQLITE_ROW) return fail("not a readable database (" + ErrorText(db) + ")");
    const std::string verdict = check.Text(0);
    if (verdict != "ok") return fail("not a readable database (" + verdict + ")");
  }
  for (const std::string& sql : options.probes) {
    SqliteStatement probe(db, sql);
    if (!probe.Ok()) return fail("not a readable database (" + ErrorText(db) + ")");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, path));
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, const Options& options,
                                                     std::string* error) {
  std::string why;
  auto fail = [&](const std::string& text) -> std::unique_ptr<SqliteDatabase> {
    if (error) *error = "cannot open " + options.what + " " + path + ": " + text;
    return nullptr;
  };
  if (path.empty()) return fail("no path");
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return fail(ec.message());
  if (fs::is_directory(file, ec)) return fail("it is a folder");

  sqlite3* db = nullptr;
  Outcome outcome = TryOpen(path, options, db, why);
  std::string movedAside;
  if (outcome == Outcome::Unreadable) {
    const std::string stamp = Timestamp();
    movedAside = MoveAside(file, stamp, why);
    if (movedAside.empty()) return fail(why);
    // Companion files belong to the old file: a fresh database must not pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const fs::path side(path + suffix);
      std::string ignored;
      if (fs::exists(side, ec)) MoveAside(side, stamp, ignored);
    }
    Log::Warning(options.what + " " + path + " is not a readable database (" + why + "); moved it to " + movedAside +
                 " and started a fresh one");
    outcome = TryOpen(path, options, db, why);
  }
  if (outcome != Outcome::Ok) return fail(why);
  std::unique_ptr<SqliteDatabase> out(new SqliteDatabase(db, path));
  out->movedAside_ = std::move(movedAside);
  return out;
}

// close_v2: a statement still alive keeps the connection until it is finalised, rather than leaking it.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

std::string SqliteDatabase::Message() const { return ErrorText(db_); }

bool SqliteDatabase::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqliteDatabase::Begin() { return Exec("BEGIN IMMEDIATE"); }

bool SqliteDatabase::Commit() { return Exec("COMMIT"); }

void SqliteDatabase::Rollback() {
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

}  // namespace engine
