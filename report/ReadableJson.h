#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace report {

// JSON for people and diffs: objects and lists of objects one entry a line, indented; a list that
// holds no object (a path, a box's corners, the seeds) on one line.
std::string ReadableJson(const nlohmann::json& json);

}  // namespace report
