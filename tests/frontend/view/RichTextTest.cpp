/*
 * Feeds short marked-up labels to the rich text reader and compares the characters and colours
 * that come out. Each table row holds the input, the text that should remain and one colour letter
 * per remaining character. The test calls Next until it returns false, gathering both results, and
 * then compares them with the row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui/RichText.h"

namespace {

struct Case {
  const char* name;
  const char* text;
  const char* plain;
  // The colour of each character of `plain`: w white (the label's), r red, o orange, g the #0f08 green.
  const char* colors;
};

// Colours are fractions of 255: orange's green is 165/255 = 0.647. In #0f08 each digit is doubled,
// so alpha 8 becomes 0x88 = 136.
engine::Color Expected(char c) {
  switch (c) {
    case 'r':
      return {1, 0, 0, 1};
    case 'o':
      return {1, 0.647f, 0, 1};
    case 'g':
      return {0, 1, 0, 136.0f / 255.0f};
    default:
      return {1, 1, 1, 1};
  }
}

class RichTextTest : public testing::TestWithParam<Case> {};

TEST_P(RichTextTest, ReadsCharactersAndTheirColours) {
  const Case& c = GetParam();
  frontend::RichText text(c.text, engine::Color::White());
  std::string plain;
  std::vector<engine::Color> colors;
  std::uint32_t cp;
  engine::Color color;
  while (text.Next(cp, color)) {
    // A code point outside ASCII is noted as one '#', so the five bytes of the utf8 row give three
    // characters.
    plain.push_back(cp < 128 ? static_cast<char>(cp) : '#');
    colors.push_back(color);
  }
  EXPECT_EQ(plain, c.plain);
  // Must stop on a mismatch, because the loop indexes the row's letters by position.
  ASSERT_EQ(colors.size(), std::string(c.colors).size());
  for (size_t i = 0; i < colors.size(); ++i) {
    const engine::Color e = Expected(c.colors[i]);
    EXPECT_NEAR(colors[i].r, e.r, 0.01f) << "character " << i;
    EXPECT_NEAR(colors[i].g, e.g, 0.01f) << "character " << i;
    EXPECT_NEAR(colors[i].b, e.b, 0.01f) << "character " << i;
    EXPECT_NEAR(colors[i].a, e.a, 0.01f) << "character " << i;
  }
}

// The nested row shows that a closing tag returns to the enclosing colour: a red, b orange, c red
// again, d the label's white.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTest,
    testing::Values(Case{"plain", "Level 3", "Level 3", "wwwwwww"},
                    Case{"named", "<color=orange>Go</color>!", "Go!", "oow"},
                    Case{"hex6", "a<color=#ff0000>b</color>c", "abc", "wrw"},
                    Case{"hex4_alpha", "<color=#0f08>x</color>", "x", "g"},
                    Case{"nested", "<color=red>a<color=orange>b</color>c</color>d", "abcd", "rorw"},
                    Case{"style_tags_skipped", "<b>A</b><size=40>B</size>", "AB", "ww"},
                    Case{"unknown_tag_is_text", "<wow>", "<wow>", "wwwww"},
                    Case{"bad_colour_is_text", "<color=nope>x", "<color=nope>x", "wwwwwwwwwwwww"},
                    Case{"unclosed_is_text", "a<b", "a<b", "www"}, Case{"utf8", "\xC3\xA9t\xC3\xA9", "#t#", "www"},
                    Case{"stray_close", "</color>z", "z", "w"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
