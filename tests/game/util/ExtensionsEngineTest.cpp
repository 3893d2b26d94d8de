/*
 * Exercises the helpers that need engine objects: copying and resizing textures, setting the edge
 * insets of a UI rectangle, and drawing debug lines. The texture tests work on pixels in memory
 * without an engine. The rectangle and line tests create one first, and the line test also
 * captures the log to see the error.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/util/Extensions.h"

namespace {

using engine::Color;

TEST(ExtensionsTextures, ReadableTextureHoldsTheSpritesRectangle) {
  auto sheet = std::make_shared<engine::Texture>(4, 4);
  sheet->Fill(Color::Black());
  sheet->SetPixel(2, 1, Color::Red());
  // The rectangle starts at (1, 1) and is 2 by 3, so the red sheet pixel (2, 1) becomes (1, 0) in
  // the copy.
  const engine::Sprite sprite("piece", sheet, engine::PixelRect{1, 1, 2, 3});
  const engine::Texture copy = Extensions::CreateReadableTexture(sprite);
  ASSERT_EQ(copy.Width(), 2);
  ASSERT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.GetPixel(1, 0), Color::Red());
  EXPECT_EQ(copy.GetPixel(0, 0), Color::Black());
  // A sprite with a name but no texture gives an empty copy.
  EXPECT_TRUE(Extensions::CreateReadableTexture(engine::Sprite("named only")).Empty());
}

TEST(ExtensionsTextures, ResizeKeepsFlatColourAndTheOriginalUntouched) {
  engine::Texture source(3, 2);
  source.Fill(Color(0.2f, 0.4f, 0.6f, 1.0f));
  const engine::Texture big = Extensions::MyResize(source, 7, 5);
  ASSERT_EQ(big.Width(), 7);
  ASSERT_EQ(big.Height(), 5);
  for (const Color& c : big.GetPixels()) {
    EXPECT_NEAR(c.r, 0.2f, 0.01f);
    EXPECT_NEAR(c.b, 0.6f, 0.01f);
  }
  EXPECT_EQ(source.Width(), 3);
  // A negative size gives an empty texture, while an empty source still gives one of the requested
  // size, 4 * 4 = 16 pixels.
  EXPECT_TRUE(Extensions::MyResize(source, -4, 2).Empty());
  EXPECT_TRUE(Extensions::MyResize(engine::Texture(), 4, 4).GetPixels().size() == 16u);
}

TEST(ExtensionsTextures, ResizeBlendsNeighbours) {
  engine::Texture source(2, 1);
  source.SetPixel(0, 0, Color::Black());
  source.SetPixel(1, 0, Color::White());
  const engine::Texture wide = Extensions::MyResize(source, 4, 1);
  EXPECT_EQ(wide.GetPixel(0, 0), Color::Black());
  EXPECT_EQ(wide.GetPixel(3, 0), Color::White());
  // The outer pixels keep the source colours exactly. An inner one must be a mix, which
  // nearest-pixel copying would not produce.
  EXPECT_GT(wide.GetPixel(1, 0).r, 0.1f);
  EXPECT_LT(wide.GetPixel(1, 0).r, 0.9f);
}

TEST(ExtensionsRect, EdgeInsetsPlaceTheRectangleInsideItsParent) {
  engine::Engine e;
  auto& parent = e.CreateObject("panel");
  parent.AddComponent<engine::RectTransform>().SizeDelta({200, 100});
  auto& child = e.CreateObject("inner", &parent.transform());
  auto& rect = child.AddComponent<engine::RectTransform>();
  // Anchors at the parent's corners with no size delta make the child fill the panel, so each
  // inset is measured from a panel edge.
  rect.AnchorMin({0, 0});
  rect.AnchorMax({1, 1});
  rect.SizeDelta({0, 0});
  EXPECT_EQ(Extensions::GetRectTransform(rect), &rect);

  // Each setter returns the rectangle, so the calls nest and run from the inside out: left, right,
  // bottom, top. The panel spans -100 to 100 and -50 to 50, which gives -100 + 10 = -90, 100 - 20
  // = 80, -50 + 5 = -45 and 50 - 15 = 35.
  Extensions::SetTop(Extensions::SetBottom(Extensions::SetRight(Extensions::SetLeft(rect, 10), 20), 5), 15);
  const auto corners = rect.WorldCorners();
  EXPECT_NEAR(corners[0].x, -90, 1e-4f);
  EXPECT_NEAR(corners[0].y, -45, 1e-4f);
  EXPECT_NEAR(corners[2].x, 80, 1e-4f);
  EXPECT_NEAR(corners[2].y, 35, 1e-4f);
}

TEST(ExtensionsDebugLines, WidthDecidesTheCopiesAndWideLinesNeedACamera) {
  engine::Engine e;
  engine::LogCapture log;
  // The returned list is empty for the default width and holds one entry for 0.5. Width 3 needs a
  // camera; this engine has none, so the list is empty and an error is logged.
  EXPECT_TRUE(Extensions::DrawLine({0, 0, 0}, {1, 0, 0}).empty());
  EXPECT_EQ(Extensions::DrawLine({0, 0, 0}, {1, 0, 0}, 0.5f).size(), 1u);
  EXPECT_TRUE(Extensions::DrawLine({0, 0, 0}, {1, 0, 0}, 3.0f).empty());
  EXPECT_TRUE(log.Contains("Camera.current is null", engine::LogLevel::Error));
}

}  // namespace
