/*
 * Fills numbered places by copying the format from left to right and looking ahead at each opening
 * brace.
 */
#include "game/util/Placeholders.h"

std::string Placeholders::Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(format.size());
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] == '{') {
      // Digits, then the closing brace.
      size_t end = i + 1;
      size_t index = 0;
      // Stopping once index exceeds the value count keeps long digit runs from overflowing.
      while (end < format.size() && format[end] >= '0' && format[end] <= '9' && index <= values.size()) {
        index = index * 10 + static_cast<size_t>(format[end] - '0');
        ++end;
      }
      if (end > i + 1 && end < format.size() && format[end] == '}' && index < values.size()) {
        out += values.begin()[index];
        i = end + 1;
        continue;
      }
    }
    // A failed match writes only this brace, so "{{0}" still fills its place.
    out += format[i];
    ++i;
  }
  return out;
}
