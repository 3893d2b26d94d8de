#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frontend/gl/Gl.h"

namespace frontend {

// One glyph of the atlas: where it sits in the texture and how it is placed, at the atlas's size.
struct Glyph {
  engine::Vec2 uvMin{0.0f}, uvMax{0.0f};
  engine::Vec2 offset{0.0f};  // from the pen position to the quad's top-left corner, y down
  engine::Vec2 size{0.0f};
  float advance = 0.0f;
};

// A TrueType font rasterised once into a texture (stb_truetype) for the characters U+0020 to U+00FF.
// The texture is RGBA: white, with the coverage in alpha, and a white square that solid rectangles
// use, so text and plain rectangles draw in one batch.
class FontAtlas {
 public:
  static constexpr float kBakeSize = 56.0f;
  static constexpr int kFirst = 32;
  static constexpr int kLast = 255;

  ~FontAtlas();
  // False with `error` set when the font file is missing or broken.
  bool Load(const std::string& path, std::string* error);

  GLuint Texture() const { return texture_; }
  // The glyph for a character (a question mark for one outside the atlas).
  const Glyph& Get(std::uint32_t codepoint) const;
  // Texture coordinates inside the white square.
  engine::Vec2 WhiteUv() const { return white_; }
  // Line metrics at the atlas's size.
  float Ascent() const { return ascent_; }
  float LineGap() const { return lineHeight_; }

 private:
  GLuint texture_ = 0;
  std::vector<Glyph> glyphs_;
  engine::Vec2 white_{0.0f};
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
};

}  // namespace frontend
