#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class ComponentRegistry;

// A text label. The text is kept exactly as set, rich-text tags (<b>, <color=#fff>, </size>, ...)
// included; only measuring skips them.
//
// With automatic sizing on, the label is drawn at the largest font size between FontSizeMin and
// FontSizeMax at which the text fits its rectangle. Text is measured with a fixed metric so layout
// is the same on every machine: each character is 0.5 x size wide, each line 1.2 x size high, and
// lines break at '\n' and wherever a line is wider than the rectangle.
class Label : public Graphic {
 public:
  static constexpr float kGlyphWidth = 0.5f;
  static constexpr float kLineHeight = 1.2f;

  const std::string& Text() const { return text_; }
  void Text(std::string text) { text_ = std::move(text); }

  // The size used when automatic sizing is off.
  float FontSize() const { return fontSize_; }
  void FontSize(float size);
  bool AutoSizing() const { return autoSizing_; }
  void AutoSizing(bool on) { autoSizing_ = on; }
  float FontSizeMin() const { return fontSizeMin_; }
  void FontSizeMin(float size);
  float FontSizeMax() const { return fontSizeMax_; }
  void FontSizeMax(float size);

  // The size the label is drawn at now. Automatic sizing never leaves [FontSizeMin, FontSizeMax]
  // (a maximum set below the minimum counts as the minimum); text too long even at the minimum is
  // drawn at the minimum and overflows.
  float RenderedFontSize() const;

  // Where the text sits in the rectangle (MiddleCenter unless set): a count beside its icon sits
  // against the icon's side whatever its length.
  TextAnchor Alignment() const { return alignment_; }
  void Alignment(TextAnchor anchor) { alignment_ = anchor; }

  // The text without its rich-text tags.
  static std::string PlainText(std::string_view text);
  // Whether `plain` fits a box of this size at this font size under the metric above.
  static bool Fits(std::string_view plain, const Vec2& box, float fontSize);

  const char* TypeName() const override { return "Label"; }

 private:
  friend void RegisterUiToolkitComponents(ComponentRegistry& registry);  // registers `alignment`

  std::string text_;
  float fontSize_ = 36.0f;
  bool autoSizing_ = false;
  float fontSizeMin_ = 18.0f;
  float fontSizeMax_ = 72.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
