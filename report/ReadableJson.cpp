/*
 * Writes JSON by recursion, breaking lines only in values that have an object somewhere inside and
 * leaving the rest to the library's compact dump.
 */
#include "report/ReadableJson.h"

#include <algorithm>

namespace report {

namespace {

// Looks through nested lists too, so [[1, 2], [3, 4]] holds no object and stays on one line.
bool HoldsObjects(const nlohmann::json& j) {
  if (j.is_object()) return true;
  return j.is_array() && std::any_of(j.begin(), j.end(), [](const nlohmann::json& e) { return HoldsObjects(e); });
}

void Write(const nlohmann::json& j, int depth, std::string& out) {
  // Empty objects are dumped as well, giving {} rather than a brace pair over two lines.
  if (!HoldsObjects(j) || j.empty()) {
    out += j.dump();
    return;
  }
  const std::string pad(static_cast<std::size_t>(depth + 1), ' ');
  out += j.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    out += first ? "" : ",\n";
    first = false;
    out += pad;
    // Dumping the key as a JSON string quotes and escapes it.
    if (j.is_object()) out += nlohmann::json(it.key()).dump() + ": ";
    Write(*it, depth + 1, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(depth), ' ') + (j.is_object() ? "}" : "]");
}

}  // namespace

std::string ReadableJson(const nlohmann::json& json) {
  std::string out;
  Write(json, 0, out);
  return out + "\n";
}

}  // namespace report
