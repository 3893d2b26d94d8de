#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class TextureFormat : std::int32_t { RGBA8 = 0, RGBAFloat = 1 };

// A picture held as CPU pixels, row by row from the bottom-left corner: RGBA8 (four bytes a pixel) or
// RGBAFloat (four floats a pixel). Sizes are clamped to [0, kMaxSize]; reads outside the picture take
// the nearest edge pixel (transparent black for an empty picture) and writes outside it are ignored.
class Texture {
 public:
  static constexpr int kMaxSize = 8192;

  Texture() = default;
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Color GetPixel(int x, int y) const;
  // False when (x, y) is outside the picture. RGBA8 rounds each channel, clamped to [0, 1].
  bool SetPixel(int x, int y, const Color& color);
  // Every pixel, row by row; SetPixels refuses (false) a list of the wrong length.
  std::vector<Color> GetPixels() const;
  bool SetPixels(const std::vector<Color>& pixels);
  void Fill(const Color& color);

  // New size; the pixels that fit stay where they were, new ones are transparent black.
  void Resize(int width, int height);

  // Raw storage: RGBA8 bytes, or RGBAFloat floats.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  const std::vector<float>& Floats() const { return floats_; }

 private:
  size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }
  Color Read(int x, int y) const;
  void Write(int x, int y, const Color& c);

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  std::vector<std::uint8_t> bytes_;
  std::vector<float> floats_;
};

}  // namespace engine
