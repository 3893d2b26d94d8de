/*
 * Wraps one prepared statement through its cycle of bind, step, read columns and reset. The bind
 * calls chain, and ok_ carries the first failure past the later ones to Step(), so callers need
 * check only the final result. Column values belong to the current row and must be read before the
 * next Step() or Reset().
 */
#include "engine/platform/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, bool persistent) {
  const unsigned flags = persistent ? SQLITE_PREPARE_PERSISTENT : 0;
  ok_ = db && sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &stmt_, nullptr) == SQLITE_OK;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// The source is left empty and not Ok(), so only one object finalises the statement.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), ok_(std::exchange(other.ok_, false)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    ok_ = std::exchange(other.ok_, false);
  }
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would bind as NULL rather than ''.
  ok_ = Ok() && sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8) == SQLITE_OK;
  return *this;
}

SqliteStatement& SqliteStatement::BindInt(int index, std::int64_t value) {
  ok_ = Ok() && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
  return *this;
}

SqliteStatement& SqliteStatement::BindDouble(int index, double value) {
  ok_ = Ok() && sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
  return *this;
}

int SqliteStatement::Step() { return Ok() ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

bool SqliteStatement::Run() {
  int rc;
  while ((rc = Step()) == SQLITE_ROW) {
  }
  Reset();
  return rc == SQLITE_DONE;
}

void SqliteStatement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  // Forgives a failed bind, not a failed prepare: that one has no statement and returned above.
  ok_ = true;
}

int SqliteStatement::ColumnType(int column) const { return stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL; }

std::int64_t SqliteStatement::Int(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double SqliteStatement::Double(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string SqliteStatement::Text(int column) const {
  if (!stmt_) return {};
  // Blobs are read as blobs: asking for their text would make SQLite convert them first.
  const void* p = sqlite3_column_type(stmt_, column) == SQLITE_BLOB ? sqlite3_column_blob(stmt_, column)
                                                                    : sqlite3_column_text(stmt_, column);
  // Must follow the text or blob call, which may convert the value and so change its length. Using
  // the length keeps embedded zero bytes.
  const int n = sqlite3_column_bytes(stmt_, column);
  return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

}  // namespace engine
