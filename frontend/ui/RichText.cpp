/*
 * Next gives out one code point per call, with the colour on top of a small fixed stack. At each
 * '<' it first lets Tag try to consume markup, and whatever Tag refuses comes out as ordinary
 * characters. Tag moves the shared read position past a recognised tag and pushes or pops the
 * stack for colour tags. The text is held as a view, so the caller's characters must outlive the
 * walk.
 */
#include "frontend/ui/RichText.h"

namespace frontend {

namespace {

struct NamedColor {
  std::string_view name;
  engine::Color color;
};
constexpr NamedColor kNamed[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `a` is lowered, so `b` must already be in lower case, as the names in both tables are.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != b[i]) return false;
  }
  return true;
}

}  // namespace

RichText::RichText(std::string_view text, const engine::Color& base) : text_(text) { stack_[0] = base; }

bool RichText::ParseColor(std::string_view value, engine::Color& out) {
  // The size check keeps a lone quote, which is both front and back, from being cut to a length
  // below zero.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value[0] == '#') {
    const std::string_view hex = value.substr(1);
    int digits[8];
    // Stops at eight to stay inside `digits`; longer values fall to the default case below.
    for (size_t i = 0; i < hex.size() && i < 8; ++i) {
      digits[i] = Hex(hex[i]);
      if (digits[i] < 0) return false;
    }
    // A short digit is doubled by multiplying by 17: in #f80, f gives 15 * 17 = 255 and 8 gives
    // 136. The long pair 80 gives 8 * 16 + 0 = 128.
    auto channel = [&](size_t i, bool shortForm) {
      return shortForm ? static_cast<float>(digits[i] * 17) / 255.0f
                       : static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    };
    switch (hex.size()) {
      case 3:
        out = {channel(0, true), channel(1, true), channel(2, true), 1.0f};
        return true;
      case 4:
        out = {channel(0, true), channel(1, true), channel(2, true), channel(3, true)};
        return true;
      case 6:
        out = {channel(0, false), channel(1, false), channel(2, false), 1.0f};
        return true;
      case 8:
        out = {channel(0, false), channel(1, false), channel(2, false), channel(3, false)};
        return true;
      default:
        return false;
    }
  }
  for (const NamedColor& n : kNamed) {
    if (SameName(value, n.name)) {
      out = n.color;
      return true;
    }
  }
  return false;
}

bool RichText::Tag() {
  const size_t close = text_.find('>', at_);
  if (close == std::string_view::npos) return false;
  std::string_view tag = text_.substr(at_ + 1, close - at_ - 1);
  // In "a < b <i>" the first '<' finds the '>' of the later tag. Refusing it here leaves that '<'
  // as text, and <i> is still read on its own.
  if (tag.empty() || tag.find('<') != std::string_view::npos) return false;
  static constexpr std::string_view kKnown[] = {"b", "i", "u", "s", "size", "color", "material", "quad"};
  const bool closing = tag[0] == '/';
  std::string_view body = closing ? tag.substr(1) : tag;
  const size_t eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  bool known = false;
  for (std::string_view k : kKnown) known = known || SameName(name, k);
  if (!known) return false;
  if (SameName(name, "color")) {
    if (closing) {
      // Entry 0 is the base colour and is never popped, so a stray </color> is skipped without
      // effect.
      if (depth_ > 0) --depth_;
    } else {
      engine::Color c = stack_[depth_];
      // Returning before the position moves makes a colour tag with a bad value show up as text.
      if (eq == std::string_view::npos || !ParseColor(body.substr(eq + 1), c)) return false;
      // Keeps the index inside the array: once the stack is full, a further colour replaces the
      // top entry.
      if (depth_ + 1 < kDepth) ++depth_;
      stack_[depth_] = c;
    }
  }
  at_ = close + 1;
  return true;
}

bool RichText::Next(std::uint32_t& codepoint, engine::Color& color) {
  while (at_ < text_.size()) {
    // After a tag the loop tests the end again, so text that ends in a tag yields no extra
    // character.
    if (text_[at_] == '<' && Tag()) continue;
    const auto lead = static_cast<unsigned char>(text_[at_]);
    // The lead byte's high bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one
    // follows, and (3 << 6) | 0x29 gives U+00E9.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    std::uint32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1Fu) : extra == 2 ? (lead & 0x0Fu) : (lead & 0x07u);
    // A byte that cannot start a sequence, or one cut off by the end of the text, becomes '?' and
    // uses up one byte, so the walk still advances.
    if (extra < 0 || at_ + static_cast<size_t>(extra) >= text_.size()) {
      cp = '?';
      extra = 0;
    }
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text_[at_ + static_cast<size_t>(k)]) & 0x3Fu);
    at_ += static_cast<size_t>(extra) + 1;
    codepoint = cp;
    color = stack_[depth_];
    return true;
  }
  return false;
}

}  // namespace frontend
