/*
 * Checks how a canvas maps its 720 x 1280 reference layout to the screen and how rectangles under
 * it are placed. Sizes and anchored positions are in canvas units, while world corners are in
 * screen pixels, so the two differ by the scale factor. Tests change the screen size, pivot or
 * transform and read the rectangle straight away, without running a frame. Corner 0 is the lower
 * left and corner 2 the upper right.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"

using engine::Vec2;
using engine::Vec3;
using ui_test::UiTest;

namespace {

struct ScaleCase {
  int width, height;
  float match;
  float scale;
};

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, ScalesReferenceLayoutToTheScreen) {
  const ScaleCase& c = GetParam();
  input.SetScreenSize(c.width, c.height);
  canvas->MatchWidthOrHeight(c.match);
  EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
  // The canvas covers the screen exactly, whatever the factor.
  const auto corners = canvas->gameObject()->GetComponent<engine::RectTransform>()->WorldCorners();
  EXPECT_NEAR(corners[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
  EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
}

// A match of 0 takes the width ratio, 1080 / 720 = 1.5, and a match of 1 the height ratio, 2340 /
// 1280 = 1.828125. In the last row the ratios are 2 and 1, and halfway between their logarithms is
// the square root of 2, not 1.5.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{720, 1280, 0.0f, 1.0f},        // the reference itself
                                           ScaleCase{1080, 2340, 0.0f, 1.5f},       // keep width
                                           ScaleCase{1080, 2340, 1.0f, 1.828125f},  // keep height
                                           ScaleCase{1440, 1280, 0.5f, 1.4142136f}  // log-space blend
                                           ));

TEST_F(UiTest, CornerElementStaysInItsCornerWhenTheScreenChanges) {
  auto& go = e.CreateObject("badge", &canvas->transform());
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.AnchorMin({1, 1});
  rect.AnchorMax({1, 1});
  rect.Pivot({1, 1});
  rect.SizeDelta({100, 50});
  rect.AnchoredPosition({-10, -20});
  auto topRight = [&] { return rect.WorldCorners()[2]; };
  // Anchor and pivot are both the upper right corner, so the offset counts from (720, 1280): 720 -
  // 10 = 710 and 1280 - 20 = 1260.
  EXPECT_NEAR(topRight().x, 710.0f, 1e-3f);
  EXPECT_NEAR(topRight().y, 1260.0f, 1e-3f);

  input.SetScreenSize(1080, 2340);  // scale 1.5, canvas 720 x 1560 units
  // The offsets of 10 and 20 units become 15 and 30 pixels, and the width of 100 units becomes
  // 150.
  EXPECT_NEAR(topRight().x, 1080.0f - 15.0f, 1e-2f);
  EXPECT_NEAR(topRight().y, 2340.0f - 30.0f, 1e-2f);
  EXPECT_NEAR(rect.WorldCorners()[0].x, 1080.0f - 15.0f - 150.0f, 1e-2f);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(-10, -20));
}

TEST_F(UiTest, StretchedRectangleFollowsItsParent) {
  auto& go = e.CreateObject("panel", &canvas->transform());
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.AnchorMin({0, 0});
  rect.AnchorMax({1, 0.5f});
  // With the anchors apart, the size delta is added to the anchored span: 720 - 20 = 700 wide and
  // 0.5 x 1280 = 640 high.
  rect.SizeDelta({-20, 0});
  rect.AnchoredPosition({0, 0});
  EXPECT_EQ(rect.Size(), Vec2(700, 640));
  input.SetScreenSize(1440, 2560);  // scale 2: the canvas stays 720 x 1280 units
  EXPECT_EQ(rect.Size(), Vec2(700, 640));
  const auto c = rect.WorldCorners();
  // The 20 units taken off the width leave 10 on each side, which are 20 pixels at scale 2.
  EXPECT_NEAR(c[0].x, 20.0f, 1e-2f);
  EXPECT_NEAR(c[2].y, 1280.0f, 1e-2f);
}

TEST_F(UiTest, PivotChangeMovesTheRectangleAroundItsAnchoredPoint) {
  auto& rect = *Box("hand", {100, 100}, {80, 40}).GetComponent<engine::RectTransform>();
  rect.Pivot({0.5f, 0.5f});
  // The anchored point stays at (100, 100); the rectangle is now centred on it.
  EXPECT_NEAR(rect.WorldCorners()[0].x, 60.0f, 1e-3f);
  // Half the size is taken off the anchored point: 100 - 80 / 2 = 60 across and 100 - 40 / 2 = 80
  // up.
  EXPECT_NEAR(rect.WorldCorners()[0].y, 80.0f, 1e-3f);
}

TEST_F(UiTest, TransformMovesAndScalesTheRectangle) {
  auto& go = Box("coin", {100, 100}, {50, 50});
  auto& rect = *go.GetComponent<engine::RectTransform>();
  go.transform().Position({300, 400, 0});  // UI world space is screen pixels
  go.transform().LocalScale({2, 2, 1});
  // Doubled from its lower left pivot, the 50 unit box spans 300 to 400 across and 400 to 500 up.
  EXPECT_TRUE(rect.Contains({399, 499}));
  EXPECT_FALSE(rect.Contains({299, 400}));
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(300, 400));
  go.transform().LocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(rect.Contains({250, 450}));  // turned to lie left of the pivot
}

TEST_F(UiTest, BadLayoutValuesAreIgnored) {
  auto& rect = *Box("b", {10, 10}, {20, 20}).GetComponent<engine::RectTransform>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rect.AnchoredPosition({nan, 0});
  rect.SizeDelta({std::numeric_limits<float>::infinity(), 1});
  rect.Pivot({nan, nan});
  canvas->ReferenceResolution({0, 1280});
  // Each rejected setter leaves the earlier value in place, so one bad number cannot spread
  // through the layout.
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(10, 10));
  EXPECT_EQ(rect.Size(), Vec2(20, 20));
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  EXPECT_FALSE(input.SetScreenSize(0, 100));
  EXPECT_EQ(input.ScreenWidth(), 720);
}

}  // namespace
