/*
 * Stores a picture as one flat array of channels, bytes or floats as the format says, four to a
 * pixel. The public calls settle the bounds and then go through Read and Write, which convert
 * between Color and storage and check nothing themselves. Resize sets the array and the size
 * together, which keeps the array's length at width * height * 4, as Index relies on.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int ClampSize(int v) { return std::clamp(v, 0, Texture::kMaxSize); }

std::uint8_t ToByte(float v) {
  // Written as a negated test so that NaN also gives 0 instead of reaching lround. In between, 0.5
  // becomes 127.5 and is stored as 128.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : format_(format == TextureFormat::RGBAFloat ? TextureFormat::RGBAFloat : TextureFormat::RGBA8) {
  Resize(width, height);
}

Color Texture::Read(int x, int y) const {
  const size_t i = Index(x, y);
  if (format_ == TextureFormat::RGBA8) {
    return {bytes_[i] / 255.0f, bytes_[i + 1] / 255.0f, bytes_[i + 2] / 255.0f, bytes_[i + 3] / 255.0f};
  }
  return {floats_[i], floats_[i + 1], floats_[i + 2], floats_[i + 3]};
}

void Texture::Write(int x, int y, const Color& c) {
  const size_t i = Index(x, y);
  if (format_ == TextureFormat::RGBA8) {
    bytes_[i] = ToByte(c.r);
    bytes_[i + 1] = ToByte(c.g);
    bytes_[i + 2] = ToByte(c.b);
    bytes_[i + 3] = ToByte(c.a);
  } else {
    floats_[i] = c.r;
    floats_[i + 1] = c.g;
    floats_[i + 2] = c.b;
    floats_[i + 3] = c.a;
  }
}

Color Texture::GetPixel(int x, int y) const {
  // An empty picture has no edge pixel: the upper bound of a clamp below would be -1.
  if (Empty()) return Color::Clear();
  return Read(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

bool Texture::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  Write(x, y, color);
  return true;
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) out.push_back(Read(x, y));
  }
  return out;
}

bool Texture::SetPixels(const std::vector<Color>& pixels) {
  // An empty picture accepts an empty list and nothing else.
  if (pixels.size() != static_cast<size_t>(width_) * height_) return false;
  size_t i = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Write(x, y, pixels[i++]);
  }
  return true;
}

void Texture::Fill(const Color& color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Write(x, y, color);
  }
}

void Texture::Resize(int width, int height) {
  width = ClampSize(width);
  height = ClampSize(height);
  const size_t count = static_cast<size_t>(width) * height * 4;
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  if (format_ == TextureFormat::RGBA8) {
    std::vector<std::uint8_t> next(count, 0);
    for (int y = 0; y < keepH; ++y) {
      // Index still counts with the old width here, while the target offset uses the new one, so
      // width_ may change only after the copy. Going from 4 to 2 pixels wide, row 1 is read from
      // element 16 and written to element 8.
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(Index(0, y)), keepW * 4,
                  next.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * width) * 4));
    }
    bytes_.swap(next);
  } else {
    std::vector<float> next(count, 0.0f);
    for (int y = 0; y < keepH; ++y) {
      std::copy_n(floats_.begin() + static_cast<std::ptrdiff_t>(Index(0, y)), keepW * 4,
                  next.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * width) * 4));
    }
    floats_.swap(next);
  }
  width_ = width;
  height_ = height;
}

}  // namespace engine
