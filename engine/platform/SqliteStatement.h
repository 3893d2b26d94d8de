#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A prepared SQLite statement that finalises itself. Values always go in through bindings, never into
// the SQL text. A failed prepare or bind makes the statement not Ok(); stepping it then answers an
// error instead of running a half-bound statement. Bindings are kept until Reset().
class SqliteStatement {
 public:
  SqliteStatement() = default;
  // `persistent` for statements kept for the life of the connection.
  SqliteStatement(sqlite3* db, std::string_view sql, bool persistent = false);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Ok() const { return stmt_ != nullptr && ok_; }

  SqliteStatement& BindText(int index, std::string_view text);
  SqliteStatement& BindInt(int index, std::int64_t value);
  SqliteStatement& BindDouble(int index, double value);

  // SQLITE_ROW, SQLITE_DONE or the error code.
  int Step();
  // Steps to the end and resets: true when the statement ran through.
  bool Run();
  // Ready to run again, with no bindings.
  void Reset();

  int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
  std::int64_t Int(int column) const;
  double Double(int column) const;
  std::string Text(int column) const;  // text or blob bytes as they are stored

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

}  // namespace engine
