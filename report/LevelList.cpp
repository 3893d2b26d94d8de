/*
 * Splits the list at commas, reads each item as a number or a range, checks its ends and appends
 * its levels. The first bad item fails the whole list.
 */
#include "report/LevelList.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace report {

namespace {

std::optional<int> Number(const std::string& text) {
  int n = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, n);
  // Parsing must consume the whole text, so "5x" and " 5" are refused, as is a number too large
  // for int.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<int>> ParseLevelList(const std::string& list, int count, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::vector<int>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<int> levels;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    // The search skips the first character, so "-3" is read as a negative number and rejected by
    // the bounds check below.
    const auto dash = item.find('-', 1);
    const auto first = Number(item.substr(0, dash));
    const auto last = dash == std::string::npos ? first : Number(item.substr(dash + 1));
    if (!first || !last || *last < *first) return fail("'" + item + "' is not a level number or a range N-M");
    // Checking both ends before expanding keeps a huge range from filling the list.
    for (const int n : {*first, *last}) {
      if (n < 1 || n > count) {
        return fail("the content has levels 1 to " + std::to_string(count) + ", not " + std::to_string(n));
      }
    }
    for (int n = *first; n <= *last; ++n) {
      if (std::find(levels.begin(), levels.end(), n) == levels.end()) levels.push_back(n);
    }
  }
  // getline gives no item after a final comma, so "1," has to be caught here. The emptiness test
  // comes first because back() needs a non-empty string.
  if (levels.empty() || list.back() == ',') return fail("'" + list + "' names no levels");
  return levels;
}

}  // namespace report
