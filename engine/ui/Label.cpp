#include "engine/ui/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Sizes are kept positive and finite so measuring never divides by zero.
bool UsableSize(float size) { return std::isfinite(size) && size > 0.0f; }

// A tag is <name>, </name> or <name=value> with a letter-only name; anything else is text.
size_t TagLength(std::string_view s, size_t at) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') ++i;
  const size_t nameStart = i;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  if (i == nameStart) return 0;
  if (i < s.size() && s[i] == '=') {
    while (i < s.size() && s[i] != '>' && s[i] != '<') ++i;
  }
  return (i < s.size() && s[i] == '>') ? i + 1 - at : 0;
}

// Characters, not bytes: UTF-8 continuation bytes do not count.
size_t CharCount(std::string_view s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void Label::FontSize(float size) {
  if (UsableSize(size)) fontSize_ = size;
}

void Label::FontSizeMin(float size) {
  if (UsableSize(size)) fontSizeMin_ = size;
}

void Label::FontSizeMax(float size) {
  if (UsableSize(size)) fontSizeMax_ = size;
}

std::string Label::PlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (const size_t n = TagLength(text, i)) {
        i += n;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

bool Label::Fits(std::string_view plain, const Vec2& box, float fontSize) {
  if (plain.empty()) return true;
  const float glyph = kGlyphWidth * fontSize;
  const float perLineF = std::floor(box.x / glyph);
  if (!(perLineF >= 1.0f)) return false;
  const size_t perLine = perLineF > 1e9f ? static_cast<size_t>(1e9) : static_cast<size_t>(perLineF);
  size_t lines = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = plain.find('\n', start);
    const size_t count = CharCount(plain.substr(start, end == std::string_view::npos ? end : end - start));
    lines += std::max<size_t>(1, (count + perLine - 1) / perLine);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return static_cast<float>(lines) * kLineHeight * fontSize <= box.y;
}

float Label::RenderedFontSize() const {
  if (!autoSizing_) return fontSize_;
  const float lo = fontSizeMin_;
  const float hi = std::max(fontSizeMin_, fontSizeMax_);
  const RectTransform* rect = Rect();
  if (!rect) return hi;
  const Vec2 box = rect->Size();
  const std::string plain = PlainText(text_);
  if (Fits(plain, box, hi)) return hi;
  if (!Fits(plain, box, lo)) return lo;
  // Fitting only gets harder as the size grows, so the largest fitting size is found by halving.
  float good = lo, bad = hi;
  for (int i = 0; i < 24 && bad - good > 1e-3f; ++i) {
    const float mid = 0.5f * (good + bad);
    (Fits(plain, box, mid) ? good : bad) = mid;
  }
  return good;
}

}  // namespace engine
