#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture in pixels, from its bottom-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A picture for the UI and for effects: a rectangle of a texture with a pivot (0..1 of the rectangle,
// (0.5, 0.5) the centre). A sprite may also be known by name only, before (or without) its pixels.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::string name) : name_(std::move(name)) {}
  // The rectangle is clipped to the texture.
  Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot = Vec2(0.5f));
  // The whole texture.
  Sprite(std::string name, std::shared_ptr<Texture> texture);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const PixelRect& Rect() const { return rect_; }
  const Vec2& Pivot() const { return pivot_; }
  void Pivot(const Vec2& pivot) { pivot_ = pivot; }

  // A pixel of the sprite's rectangle (x, y from its corner), read from the texture; transparent
  // black without a texture.
  Color GetPixel(int x, int y) const;
  bool SetPixel(int x, int y, const Color& color);

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  Vec2 pivot_{0.5f};
};

}  // namespace engine
