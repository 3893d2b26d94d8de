#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text. A malformed document is refused with its line and column (1-based) and the
// reader's description of what it expected there.
class JsonDocument {
 public:
  struct Result {
    bool ok = false;
    nlohmann::json value;
    std::string error;  // "malformed JSON at line L, column C: ..."
    int line = 0;
    int column = 0;
  };

  static Result Parse(std::string_view text);

  // Line and column of the byte at `offset` (0-based) of `text`.
  static void LineColumn(std::string_view text, size_t offset, int& line, int& column);

  // "a string", "a number", ...: how a value is named in messages (never the value itself, which may be huge).
  static const char* KindName(const nlohmann::json& value);
};

}  // namespace engine
