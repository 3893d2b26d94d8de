#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"

namespace frontend {

// Walks a label's text one character at a time, reading its rich-text tags on the way: <color=...>
// (a name such as "orange", or #rgb, #rrggbb, #rrggbbaa) and </color> change the colour; other tags
// (<b>, <i>, <size=...>) are skipped. Characters come out as Unicode code points from UTF-8. Nothing
// is allocated; nested colours go back to the one outside them.
class RichText {
 public:
  RichText(std::string_view text, const engine::Color& base);

  // The next character and its colour; false at the end.
  bool Next(std::uint32_t& codepoint, engine::Color& color);

  // A colour tag's value; false when it is not one.
  static bool ParseColor(std::string_view value, engine::Color& out);

 private:
  bool Tag();

  static constexpr int kDepth = 8;
  std::string_view text_;
  size_t at_ = 0;
  engine::Color stack_[kDepth];
  int depth_ = 0;
};

}  // namespace frontend
