#pragma once

#include <optional>
#include <string>
#include <vector>

namespace report {

// "1,3,5-7" as the level numbers 1, 3, 5, 6, 7, in that order, each once, every one from 1 to
// `count`. Nothing, with `error` set, when the list is not understood or names a level the content
// does not have.
std::optional<std::vector<int>> ParseLevelList(const std::string& list, int count, std::string* error);

}  // namespace report
