/*
 * Maps a sprite's local pixel coordinates onto its rectangle of a texture. The constructor clips
 * that rectangle once, and the pixel methods then check only against it: reads outside are clamped
 * to the nearest edge pixel, writes outside are refused.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

namespace {

PixelRect Clip(PixelRect r, const Texture* t) {
  const int w = t ? t->Width() : 0;
  const int h = t ? t->Height() : 0;
  const int x0 = std::clamp(r.x, 0, w);
  const int y0 = std::clamp(r.y, 0, h);
  // Using x0 as the lower bound keeps the width from going negative. On a texture 64 wide, x = -10
  // with width 30 becomes x = 0 with width 20.
  const int x1 = std::clamp(r.x + std::max(r.width, 0), x0, w);
  const int y1 = std::clamp(r.y + std::max(r.height, 0), y0, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(Clip(rect, texture_.get())), pivot_(pivot) {}

// The texture is copied, not moved, because the rectangle argument also reads it and the
// evaluation order of arguments is not fixed.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture)
    : Sprite(std::move(name), texture,
             PixelRect{0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0}) {}

Color Sprite::GetPixel(int x, int y) const {
  if (!texture_ || rect_.width == 0 || rect_.height == 0) return Color::Clear();
  return texture_->GetPixel(rect_.x + std::clamp(x, 0, rect_.width - 1), rect_.y + std::clamp(y, 0, rect_.height - 1));
}

bool Sprite::SetPixel(int x, int y, const Color& color) {
  if (!texture_ || x < 0 || y < 0 || x >= rect_.width || y >= rect_.height) return false;
  return texture_->SetPixel(rect_.x + x, rect_.y + y, color);
}

}  // namespace engine
