/*
 * Wraps the nlohmann parser so that its exceptions become a Result, with the failing byte turned
 * into a line and column by a scan of the text.
 */
#include "engine/content/JsonDocument.h"

namespace engine {

void JsonDocument::LineColumn(std::string_view text, size_t offset, int& line, int& column) {
  line = 1;
  column = 1;
  const size_t end = offset < text.size() ? offset : text.size();
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

JsonDocument::Result JsonDocument::Parse(std::string_view text) {
  Result r;
  try {
    r.value = nlohmann::json::parse(text.begin(), text.end());
    r.ok = true;
  } catch (const nlohmann::json::parse_error& e) {
    // `byte` counts from 1 and names the last character read, the one that did not fit.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    LineColumn(text, offset, r.line, r.column);
    std::string what = e.what();
    // Keep the reader's explanation, drop its own position prefix: ours is computed above.
    const size_t at = what.find("parse error");
    // The search starts at the prefix, so the first ": " after it ends the position text; when
    // either is not found, the message is kept whole.
    const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
    if (colon != std::string::npos) what = what.substr(colon + 2);
    r.error = "malformed JSON at line " + std::to_string(r.line) + ", column " + std::to_string(r.column) + ": " + what;
  } catch (const std::exception& e) {
    // Carries no byte position, so line and column stay 0.
    r.error = std::string("malformed JSON: ") + e.what();
  }
  return r;
}

const char* JsonDocument::KindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "true/false";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unreadable value";
  }
}

}  // namespace engine
