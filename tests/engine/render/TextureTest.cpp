/*
 * Checks pixel storage in textures, sprites that address a rectangle of a texture, and the point
 * list of a line. They treat bad positions alike: a write outside is refused with false, while a
 * read outside still returns a value, such as the nearest edge pixel, a clear colour or a zero
 * point. Reading back and resizing run on both the byte and the float format, with the same
 * results expected.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Texture;
using engine::TextureFormat;

namespace {

class TextureFormats : public ::testing::TestWithParam<TextureFormat> {};

TEST_P(TextureFormats, PixelsReadBackAndResizeKeepsWhatFits) {
  Texture t(4, 3, GetParam());
  EXPECT_EQ(t.GetPixel(2, 1), Color::Clear());
  ASSERT_TRUE(t.SetPixel(0, 0, Color(1, 0, 0, 1)));
  ASSERT_TRUE(t.SetPixel(3, 2, Color(0, 0, 1, 1)));
  EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(3, 2), Color(0, 0, 1, 1));

  // From 4x3 to 2x5: (0, 0) survives, (3, 2) falls outside, and the new rows are clear.
  t.Resize(2, 5);
  EXPECT_EQ(t.Width(), 2);
  EXPECT_EQ(t.Height(), 5);
  EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(1, 4), Color::Clear());
  EXPECT_EQ(t.GetPixels().size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Both, TextureFormats, ::testing::Values(TextureFormat::RGBA8, TextureFormat::RGBAFloat));

TEST(Texture, Rgba8RoundsAndClampsWhileFloatKeepsTheValue) {
  Texture bytes(1, 1, TextureFormat::RGBA8);
  Texture floats(1, 1, TextureFormat::RGBAFloat);
  const Color c(0.5f, 2.0f, -1.0f, 0.25f);
  bytes.SetPixel(0, 0, c);
  floats.SetPixel(0, 0, c);
  // 0.5 * 255 = 127.5 rounds to 128 and 0.25 * 255 = 63.75 to 64; 2 and -1 are clamped to 255 and
  // 0.
  EXPECT_EQ(bytes.Bytes(), (std::vector<std::uint8_t>{128, 255, 0, 64}));
  EXPECT_EQ(floats.GetPixel(0, 0), c);
}

TEST(Texture, BadCoordinatesAndSizesNeverCrash) {
  Texture t(2, 2);
  t.SetPixel(1, 1, Color::Red());
  EXPECT_FALSE(t.SetPixel(-1, 0, Color::Red()));
  EXPECT_FALSE(t.SetPixel(2, 0, Color::Red()));
  EXPECT_EQ(t.GetPixel(50, 50), Color::Red());  // the nearest edge pixel
  EXPECT_FALSE(t.SetPixels(std::vector<Color>(3)));
  // Each side is clamped on its own, so the result has height but no width and holds no pixel; a
  // read must still answer.
  t.Resize(-5, 1 << 30);
  EXPECT_EQ(t.Width(), 0);
  EXPECT_EQ(t.Height(), Texture::kMaxSize);
  EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
}

TEST(Sprite, AddressesItsRectangleOfTheTexture) {
  auto tex = std::make_shared<Texture>(8, 8);
  engine::Sprite s("coin", tex, engine::PixelRect{4, 2, 10, 3}, engine::Vec2(0.5f, 0.0f));
  // The rectangle starts at x = 4 in a texture 8 wide, so 8 - 4 = 4 of its 10 columns remain.
  // Sprite pixel (0, 0) is texture pixel (4, 2).
  EXPECT_EQ(s.Rect().width, 4);  // clipped to the texture
  EXPECT_EQ(s.Rect().height, 3);
  ASSERT_TRUE(s.SetPixel(0, 0, Color::Red()));
  EXPECT_EQ(tex->GetPixel(4, 2), Color::Red());
  EXPECT_EQ(s.GetPixel(0, 0), Color::Red());
  EXPECT_FALSE(s.SetPixel(4, 0, Color::Red()));

  engine::Sprite named("hand");
  EXPECT_EQ(named.Name(), "hand");
  EXPECT_EQ(named.GetPixel(0, 0), Color::Clear());
  EXPECT_FALSE(named.SetPixel(0, 0, Color::Red()));
}

TEST(LineRenderer, KeepsItsPointsAndRefusesIndicesOutside) {
  engine::LineRenderer line;
  line.PositionCount(2);
  ASSERT_TRUE(line.SetPosition(0, engine::Vec3(1, 2, 3)));
  ASSERT_TRUE(line.SetPosition(1, engine::Vec3(4, 5, 6)));
  EXPECT_FALSE(line.SetPosition(2, engine::Vec3(0)));
  EXPECT_FALSE(line.SetPosition(-1, engine::Vec3(0)));
  EXPECT_EQ(line.GetPosition(7), engine::Vec3(0));
  line.PositionCount(3);
  EXPECT_EQ(line.GetPosition(1), engine::Vec3(4, 5, 6));
  line.PositionCount(-4);
  EXPECT_EQ(line.PositionCount(), 0);
}

}  // namespace
