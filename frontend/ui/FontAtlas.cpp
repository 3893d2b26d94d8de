/*
 * Bakes a range of characters from a TrueType font into one texture and keeps the metrics needed
 * to place each glyph. Load does all the work once: it packs the glyphs, adds a white block,
 * copies out the quads and uploads the result; Get then just indexes the table. The white block
 * lets solid rectangles use the same texture as text.
 */
#include "frontend/ui/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace frontend {

namespace {
// At four bytes per texel the uploaded texture takes 16 MiB.
constexpr int kAtlasSize = 2048;
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// Each failure returns before the texture is created; error may be null.
bool FontAtlas::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // A file that cannot be opened leaves the vector empty, so this test must come before stb reads
  // the data. info keeps pointing into font, which has to outlive it.
  if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
    if (error) *error = "the font " + path + " is missing or not a TrueType font";
    return false;
  }
  std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  const int count = kLast - kFirst + 1;
  std::vector<stbtt_packedchar> packed(static_cast<size_t>(count));
  // The padding of 2 texels keeps linear filtering from picking up a neighbouring glyph.
  if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    if (error) *error = "the font atlas cannot be made";
    return false;
  }
  // Must come before packing. Glyphs are rasterised at twice the resolution each way, while their
  // quads stay in bake-size pixels.
  stbtt_PackSetOversampling(&pack, 2, 2);
  const bool ok = stbtt_PackFontRange(&pack, font.data(), 0, kBakeSize, kFirst, count, packed.data()) != 0;
  stbtt_PackEnd(&pack);
  if (!ok) {
    if (error) *error = "the font " + path + " does not fit its atlas";
    return false;
  }
  // The white square for solid rectangles, in the bottom-right corner.
  for (int y = kAtlasSize - 4; y < kAtlasSize; ++y) {
    for (int x = kAtlasSize - 4; x < kAtlasSize; ++x) coverage[static_cast<size_t>(y) * kAtlasSize + x] = 255;
  }
  // Points to texel 2046 of 2048, the middle of the 4 x 4 block that starts at 2044, so filtering
  // reads nothing but white.
  white_ = engine::Vec2((kAtlasSize - 2.0f) / kAtlasSize, (kAtlasSize - 2.0f) / kAtlasSize);

  glyphs_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    stbtt_aligned_quad q;
    // The pen starts at 0 for each glyph, which makes the quad an offset from the pen and
    // baseline, with y growing downwards.
    float x = 0.0f, y = 0.0f;
    stbtt_GetPackedQuad(packed.data(), kAtlasSize, kAtlasSize, i, &x, &y, &q, 0);
    Glyph& g = glyphs_[static_cast<size_t>(i)];
    g.uvMin = engine::Vec2(q.s0, q.t0);
    g.uvMax = engine::Vec2(q.s1, q.t1);
    g.offset = engine::Vec2(q.x0, q.y0);
    g.size = engine::Vec2(q.x1 - q.x0, q.y1 - q.y0);
    g.advance = packed[static_cast<size_t>(i)].xadvance;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  ascent_ = static_cast<float>(ascent) * scale;
  // descent is negative in the font's units, so subtracting it adds: 800, -200 and a gap of 100
  // give 1100.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  std::vector<unsigned char> rgba(coverage.size() * 4);
  for (size_t i = 0; i < coverage.size(); ++i) {
    // White everywhere with coverage in alpha, so filtered edges fade without darkening the tint.
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = coverage[i];
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // There are no mipmaps, and the default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Needs a successful Load, as the table is empty before it. Characters outside the baked range
// come back as '?', which also keeps the index within the table.
const Glyph& FontAtlas::Get(std::uint32_t codepoint) const {
  if (codepoint < static_cast<std::uint32_t>(kFirst) || codepoint > static_cast<std::uint32_t>(kLast)) codepoint = '?';
  return glyphs_[codepoint - kFirst];
}

}  // namespace frontend
