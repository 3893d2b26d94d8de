#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"

using engine::Label;
using engine::Vec2;
using ui_test::UiTest;

namespace {

struct SizeCase {
  const char* name;
  const char* text;
  Vec2 box;
  float min, max;
  float expected;
};

class AutoSize : public UiTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AutoSize, PicksTheLargestFittingSizeWithinBounds) {
  const SizeCase& c = GetParam();
  auto& go = e.CreateObject("label", &canvas->transform());
  go.AddComponent<engine::RectTransform>().SizeDelta(c.box);
  auto& label = go.AddComponent<Label>();
  label.Text(c.text);
  label.AutoSizing(true);
  label.FontSizeMin(c.min);
  label.FontSizeMax(c.max);
  const float size = label.RenderedFontSize();
  EXPECT_NEAR(size, c.expected, 0.01f);
  EXPECT_GE(size, c.min);
  // A maximum below the minimum gives way to it, so the upper limit is the larger of the two.
  EXPECT_LE(size, std::max(c.min, c.max));
  EXPECT_EQ(label.Text(), c.text);  // tags are kept
}

// Wrapping can win over a single line: "abcd" on one line in 80 units stops at 80 / 2 = 40, while
// two lines reach 100 / 2.4 = 41.67. Three characters then take 62.5 units and fit, where four
// would need 83.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoSize,
    ::testing::Values(
        // 4 characters at 0.5 x size each in 200 units wide: 100; 1.2 x 100 = 120 high fits 200.
        SizeCase{"WidthBound", "1234", {200, 200}, 10, 200, 100},
        // One short line: height bound, 60 / 1.2.
        SizeCase{"HeightBound", "12", {400, 60}, 10, 200, 50},
        SizeCase{"ShortTextStopsAtMax", "7", {400, 400}, 10, 72, 72},
        SizeCase{"LongTextStopsAtMinAndOverflows", "a very long sentence indeed", {20, 10}, 18, 72, 18},
        // Tags take no room: "<b>12</b>" measures as "12".
        SizeCase{"RichTextTagsDoNotCount", "<b><color=#ff0000>12</color></b>", {400, 60}, 10, 200, 50},
        // A broken tag is text: "<b" is two more characters, 4 in all -> width bound 100.
        SizeCase{"UnclosedTagIsText", "<b12", {200, 200}, 10, 200, 100},
        // Two explicit lines need 2 x 1.2 x size of height: 120 / 2.4.
        SizeCase{"LineBreaks", "ab\ncd", {400, 120}, 10, 200, 50},
        // Wrapped onto two lines of three and one characters: 2 x 1.2 x size = 100.
        SizeCase{"WrapsLongLines", "abcd", {80, 100}, 10, 200, 100.0f / 2.4f},
        SizeCase{"MaxBelowMinCountsAsMin", "x", {400, 400}, 30, 20, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, FixedSizeWhenAutomaticSizingIsOff) {
  auto& label = e.CreateObject("l", &canvas->transform()).AddComponent<Label>();
  label.FontSize(40);
  label.Text("a long text in a tiny default box");
  // With automatic sizing off the box plays no part, so the text may overflow.
  EXPECT_FLOAT_EQ(label.RenderedFontSize(), 40.0f);
  label.FontSize(-3);
  label.FontSizeMax(std::numeric_limits<float>::quiet_NaN());
  // A negative or non-finite size is refused and the previous one kept; 72 is the default maximum.
  EXPECT_FLOAT_EQ(label.FontSize(), 40.0f);
  EXPECT_FLOAT_EQ(label.FontSizeMax(), 72.0f);
}

TEST_F(UiTest, EffectiveAlphaMultipliesEveryGroupAbove) {
  auto& panel = Box("panel", {0, 0}, {100, 100});
  auto& row = Box("row", {0, 0}, {100, 100}, &panel);
  auto& icon = Box("icon", {0, 0}, {10, 10}, &row);
  panel.AddComponent<engine::FadeGroup>().Alpha(0.5f);
  auto& rowGroup = row.AddComponent<engine::FadeGroup>();
  rowGroup.Alpha(0.5f);
  auto& image = *icon.GetComponent<engine::Image>();
  image.Alpha(0.8f);
  // 0.8 x 0.5 x 0.5 = 0.2, the image's own alpha times both groups.
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);
  rowGroup.Enabled(false);
  // A disabled group drops out of the product, leaving 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.4f);
  rowGroup.Alpha(7.0f);
  // An alpha above 1 is clamped rather than refused, unlike a bad font size.
  EXPECT_FLOAT_EQ(rowGroup.Alpha(), 1.0f);
}

TEST_F(UiTest, ImageFillAmountStaysInRange) {
  auto& image = *Box("bar", {0, 0}, {100, 10}).GetComponent<engine::Image>();
  image.FillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
  image.FillAmount(std::numeric_limits<float>::quiet_NaN());
  // NaN becomes 0 instead of keeping the earlier 1, so a bad ratio shows an empty bar.
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
  image.FillAmount(0.25f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
}

}  // namespace
