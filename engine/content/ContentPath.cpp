/*
 * Decides whether a content name may be used as a path below the content folder. Refusal returns
 * the first reason against it, testing the whole name, then each character, then each
 * '/'-separated segment; IsSafe only asks whether that reason is empty.
 */
#include "engine/content/ContentPath.h"

namespace engine {

namespace {

bool PlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ' ' || c == '/';
}

}  // namespace

std::string ContentPath::Refusal(std::string_view relative) {
  if (relative.empty()) return "an empty name";
  if (relative.size() > 200) return "a name longer than 200 characters";
  if (relative.front() == '/') return "an absolute path";
  for (char c : relative) {
    if (c == '\\') return "a path with a backslash";
    if (c == ':') return "a path with a drive or scheme";
    if (!PlainCharacter(c)) return "a name with characters other than letters, digits, space, '_', '-', '.' and '/'";
  }
  size_t start = 0;
  // `<=` rather than `<` lets a trailing slash yield an empty last segment: for "a/", start
  // reaches 2, equal to the size, and the name is refused.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view segment = relative.substr(start, end - start);
    if (segment.empty()) return "a path with an empty segment";
    if (segment == "..") return "a path that climbs out of the content folder ('..')";
    if (segment == ".") return "a path with a '.' segment";
    start = end + 1;
  }
  return {};
}

bool ContentPath::IsSafe(std::string_view relative) { return Refusal(relative).empty(); }

}  // namespace engine
