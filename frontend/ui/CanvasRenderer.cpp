/*
 * Turns the engine's 2D canvases, the ad overlay and the pause screen into textured triangles in
 * screen pixels, with the origin at the bottom left and y upwards. The drawing methods append to
 * one shared vertex list, index list and batch list, and Submit then sets the GL state and has
 * Flush upload and draw them. Nothing is depth tested, so the order of appending is the order of
 * painting. Init must have succeeded before anything is drawn. Draw and DrawPaused each clear the
 * lists, fill them and submit, so each is a complete pass over whatever the framebuffer already
 * holds.
 */
#include "frontend/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/AdBannerView.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frontend/render/SceneRenderer.h"
#include "frontend/ui/RichText.h"

namespace frontend {

namespace {

// Maps pixels to clip space without flipping y: on a screen 800 wide, x = 200 becomes 200 / 800 *
// 2 - 1 = -0.5, and y = 0 is the bottom edge.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text, pictures and plain fills share this one shader. A plain fill samples the font atlas at
// WhiteUv, so it needs neither a second program nor a change of texture next to text.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

constexpr float kPi = 3.14159265358979f;
// In the corner order used throughout: bottom-left, top-left, top-right, bottom-right. v = 0
// belongs to the bottom of a picture, whereas glyph uvs run the other way.
const engine::Vec2 kFullUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

}  // namespace

CanvasRenderer::CanvasRenderer() = default;

// The names stay 0 until Init gets past the shader and the font, so a renderer whose Init failed
// deletes nothing here. Otherwise the GL context must still be current.
CanvasRenderer::~CanvasRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Stops at the first failure, before any buffer is made, with the reason left to the step that
// failed. The reserved sizes are starting points, not limits, as the lists grow when a frame needs
// more.
bool CanvasRenderer::Init(const std::string& spriteFolder, const std::string& fontPath, std::string* error) {
  if (!shader_.Build(kVertex, kFragment, error)) return false;
  if (!font_.Load(fontPath, error)) return false;
  sprites_ = std::make_unique<SpriteLibrary>(spriteFolder);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer binding, so Flush gets it back by binding vao_
  // alone. The GL_ARRAY_BUFFER binding is not remembered, which is why Flush binds vbo_ again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  canvases_.reserve(16);
  vertices_.reserve(8192);
  indices_.reserve(12288);
  batches_.reserve(64);
  lines_.reserve(64);
  autoSizes_.reserve(32);
  return true;
}

// Must run before the indices of a shape are appended, because a new batch starts at the current
// end of the index list. Only the last batch is compared: textures A, B, A give three batches,
// since joining the two A's would change what is painted over what.
void CanvasRenderer::UseTexture(GLuint texture) {
  if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, indices_.size(), 0});
}

// The corners must go round the outline, as both triangles share the diagonal from corner 0 to
// corner 2. Indices count from the start of the whole list: a second quad has base 4 and adds 4,
// 5, 6 and 4, 6, 7.
void CanvasRenderer::Quad(GLuint texture, const engine::Vec2 corners[4], const engine::Vec2 uvs[4],
                          const engine::Vec4& color) {
  UseTexture(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().count += 6;
}

void CanvasRenderer::Triangle(GLuint texture, const engine::Vec2 p[3], const engine::Vec2 uv[3],
                              const engine::Vec4& color) {
  UseTexture(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  for (int i = 0; i < 3; ++i) vertices_.push_back({p[i], uv[i], color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  batches_.back().count += 3;
}

void CanvasRenderer::DrawImage(const engine::Image& image) {
  const engine::RectTransform* rect = image.Rect();
  if (!rect) return;
  engine::Vec4 color = image.Color().ToVec4();
  // EffectiveAlpha replaces the colour's own alpha; it is not multiplied with it.
  color.a = image.EffectiveAlpha();
  if (color.a < 0.002f || image.FillAmount() <= 0.0f) return;
  GLuint texture = image.Sprite().empty() ? 0 : sprites_->Texture(image.Sprite());
  const bool plain = texture == 0;
  // An image with no sprite, or whose texture comes back as 0, becomes a plain coloured shape
  // drawn from the font atlas.
  if (plain) texture = font_.Texture();
  const auto world = rect->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  const engine::Vec2 c[4] = {engine::Vec2(world[0]), engine::Vec2(world[1]), engine::Vec2(world[2]),
                             engine::Vec2(world[3])};
  engine::Vec2 uv[4];
  for (int i = 0; i < 4; ++i) uv[i] = plain ? font_.WhiteUv() : kFullUv[i];
  const float f = image.FillAmount();
  if (f >= 1.0f) {
    Quad(texture, c, uv, color);
    return;
  }
  // Points of the rectangle and of the picture at fractions (u, v) of its sides.
  auto at = [&](float u, float v) { return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v; };
  auto uvAt = [&](float u, float v) { return plain ? font_.WhiteUv() : engine::Vec2(u, v); };
  // The filled part as a range of fractions. Corners and uvs are both taken from it, so a partly
  // filled picture is cropped, not squeezed: at f = 0.25, LeftToRight keeps u from 0 to 0.25 and
  // RightToLeft from 0.75 to 1.
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  switch (image.FillDirection()) {
    case engine::FillDirection::LeftToRight:
      u1 = f;
      break;
    case engine::FillDirection::RightToLeft:
      u0 = 1.0f - f;
      break;
    case engine::FillDirection::BottomToTop:
      v1 = f;
      break;
    case engine::FillDirection::TopToBottom:
      v0 = 1.0f - f;
      break;
    case engine::FillDirection::Radial: {
      // Clockwise from the top, as a fan of thin triangles from the centre.
      const int steps = std::max(1, static_cast<int>(std::ceil(48.0f * f)));
      // A full turn would take 48 triangles, so each spans at most 7.5 degrees; f = 0.5 gives 24
      // of them over 180 degrees. A full image never gets here, having been drawn as a single quad
      // above.
      for (int s = 0; s < steps; ++s) {
        const float a0 = 2.0f * kPi * f * static_cast<float>(s) / static_cast<float>(steps);
        const float a1 = 2.0f * kPi * f * static_cast<float>(s + 1) / static_cast<float>(steps);
        // On the square round the centre, then clamped to the rectangle.
        auto edge = [](float a) {
          // Sine for x and cosine for y make angle 0 point up and growing angles turn clockwise.
          const engine::Vec2 d(std::sin(a), std::cos(a));
          // Dividing by the larger component pushes the point out to the square's border: at 45
          // degrees (0.71, 0.71) becomes (1, 1), the top-right corner. For a unit vector this
          // component is at least 0.7, so it never divides by zero.
          const float m = std::max(std::fabs(d.x), std::fabs(d.y));
          return engine::Vec2(0.5f) + 0.5f * d / m;
        };
        const engine::Vec2 e0 = edge(a0), e1 = edge(a1);
        const engine::Vec2 p[3] = {at(0.5f, 0.5f), at(e0.x, e0.y), at(e1.x, e1.y)};
        const engine::Vec2 t[3] = {uvAt(0.5f, 0.5f), uvAt(e0.x, e0.y), uvAt(e1.x, e1.y)};
        Triangle(texture, p, t, color);
      }
      return;
    }
  }
  const engine::Vec2 p[4] = {at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)};
  const engine::Vec2 t[4] = {uvAt(u0, v0), uvAt(u0, v1), uvAt(u1, v1), uvAt(u1, v0)};
  Quad(texture, p, t, color);
}

// Gives the size in the label's own units, before any scaling to pixels. The cache is searched
// linearly and holds one entry per auto-sizing label, found by the label's address.
float CanvasRenderer::FontSizeOf(const engine::Label& label) {
  if (!label.AutoSizing()) return label.FontSize();
  // Working out the automatic size builds the plain text, so it is kept until the text or box change.
  const engine::RectTransform* rect = label.Rect();
  const engine::Vec2 box = rect ? rect->Size() : engine::Vec2(0.0f);
  for (AutoSize& a : autoSizes_) {
    if (a.label.Get() != &label) continue;
    if (a.text != label.Text() || a.box != box) {
      a.text = label.Text();
      a.box = box;
      a.size = label.RenderedFontSize();
    }
    return a.size;
  }
  // Forget labels that are gone before making room for a new one.
  std::erase_if(autoSizes_, [](const AutoSize& a) { return !a.label; });
  // The const_cast is there because Ref takes a pointer to a non-const label; the cache uses it
  // for identity and to notice that the label is gone.
  autoSizes_.push_back(
      {engine::Ref<engine::Label>(const_cast<engine::Label*>(&label)), label.Text(), box, label.RenderedFontSize()});
  return autoSizes_.back().size;
}

// Works in two stages: it first splits the text into lines_, measured in unscaled atlas units,
// then reads the text again to place the glyphs. Both stages number characters by counting what
// RichText::Next returns, so they must read the same text in the same way or glyphs land on the
// wrong lines.
void CanvasRenderer::DrawLabel(const engine::Label& label) {
  const engine::RectTransform* rect = label.Rect();
  if (!rect || label.Text().empty()) return;
  const float alpha = label.EffectiveAlpha();
  if (alpha < 0.002f) return;
  const auto world = rect->WorldCorners();
  // Corners 0 and 2 are opposite each other, so min and max give an upright box even when the
  // rectangle is mirrored. The text is laid out along the screen axes inside it.
  const engine::Vec2 lo(std::min(world[0].x, world[2].x), std::min(world[0].y, world[2].y));
  const engine::Vec2 hi(std::max(world[0].x, world[2].x), std::max(world[0].y, world[2].y));
  const engine::Vec2 size = rect->Size();
  // Screen pixels per unit of the label: a rectangle 200 units wide that covers 300 pixels gives
  // 1.5.
  const float pixelsPerUnit = size.x > 0.0f ? (hi.x - lo.x) / size.x : 1.0f;
  float scale = FontSizeOf(label) * pixelsPerUnit / FontAtlas::kBakeSize;
  // Written as a negation so that NaN is turned away as well as zero and negative scales.
  if (!(scale > 0.0f)) return;
  // Lines break where the engine's own text metric says (at '\n', and at the last space before a line
  // holds more characters than fit the rectangle at 0.5 x size each), so that the layout is the one the
  // game measured; a line that the real font makes wider than the rectangle is drawn a little smaller.
  const float unitsWide = size.x;
  // For a box 300 wide and a font size of 40, each character counts as 20, so 15 fit. At least one
  // is allowed, so that a very narrow box still puts a character on each line.
  const int perLine =
      std::max(1, static_cast<int>(std::floor(unitsWide / (engine::Label::kGlyphWidth * FontSizeOf(label)))));
  lines_.clear();
  {
    RichText text(label.Text(), label.Color());
    std::uint32_t cp;
    engine::Color color;
    int index = 0;
    Line line{0, 0, 0.0f};
    int lastSpace = -1;
    float widthAtSpace = 0.0f;
    while (text.Next(cp, color)) {
      if (cp == '\n') {
        lines_.push_back(line);
        // The line break takes an index of its own but belongs to neither line. Two breaks in a
        // row therefore leave an empty line, which still counts towards the height of the block.
        line = {index + 1, 0, 0.0f};
        lastSpace = -1;
      } else {
        const float advance = font_.Get(cp).advance;
        if (cp == ' ') {
          lastSpace = index;
          widthAtSpace = line.width;
        }
        // A space never causes a wrap and may run past the limit; the next visible character then
        // breaks the line at that space.
        if (line.count + 1 > perLine && cp != ' ') {
          // Only a space after the line's first character will do, which also rules out -1. With
          // perLine 8, "hello world" overflows at the "r": "hello" is stored as 0 to 4, and the
          // new line starts at index 6 already holding "wo".
          if (lastSpace > line.first) {
            // Wrap at the last space: the space is dropped.
            lines_.push_back({line.first, lastSpace - line.first, widthAtSpace});
            line.width -= widthAtSpace + font_.Get(' ').advance;
            line.count -= lastSpace - line.first + 1;
            line.first = lastSpace + 1;
          } else {
            // With no space to break at, the word is cut just before this character.
            lines_.push_back(line);
            line = {index, 0, 0.0f};
          }
          lastSpace = -1;
        }
        line.width += advance;
        ++line.count;
      }
      ++index;
    }
    // The last line is stored even when empty, so lines_ is never empty and reading lines_[0]
    // below is valid.
    lines_.push_back(line);
  }
  float widest = 0.0f;
  for (const Line& l : lines_) widest = std::max(widest, l.width);
  // Shrinks the whole block, not just the long line, and leaves the breaks as they are: 500 atlas
  // units at scale 0.5 would take 250 pixels, so a 200-pixel box lowers the scale to 0.4.
  if (widest * scale > hi.x - lo.x && widest > 0.0f) scale = (hi.x - lo.x) / widest;

  const float lineHeight = font_.LineGap() * scale;
  const float blockHeight = lineHeight * static_cast<float>(lines_.size());
  // The label's alignment: its column (left, centre, right) and row (upper, middle, lower).
  const int anchor = static_cast<int>(label.Alignment());
  const int column = anchor % 3, row = anchor / 3;
  // Text taller than its box spills downwards from the upper row, upwards from the lower row and
  // both ways from the middle.
  const float top = row == 0 ? hi.y : row == 2 ? lo.y + blockHeight : 0.5f * (lo.y + hi.y) + 0.5f * blockHeight;
  // Where a line of this width starts.
  auto lineStart = [&](float width) {
    return column == 0 ? lo.x : column == 2 ? hi.x - width * scale : 0.5f * (lo.x + hi.x) - 0.5f * width * scale;
  };
  const GLuint texture = font_.Texture();
  // The fading groups' share of the label's alpha; colour tags bring their own alpha.
  const float fade = alpha / std::max(label.Color().a, 1e-3f);
  const float shadowOffset = std::max(1.0f, 0.05f * FontSizeOf(label) * pixelsPerUnit);
  // The shadows of the whole text go first and the glyphs second; doing both per glyph would lay a
  // shadow over the letter before it.
  for (int pass = 0; pass < 2; ++pass) {
    const engine::Vec2 shift = pass == 0 ? engine::Vec2(0.6f, -1.0f) * shadowOffset : engine::Vec2(0.0f);
    RichText text(label.Text(), label.Color());
    std::uint32_t cp;
    engine::Color color;
    int index = 0;
    size_t lineIndex = 0;
    float penX = lineStart(lines_[0].width);
    float baseline = top - font_.Ascent() * scale - 0.08f * lineHeight;
    while (text.Next(cp, color)) {
      while (lineIndex + 1 < lines_.size() && index >= lines_[lineIndex + 1].first) {
        ++lineIndex;
        penX = lineStart(lines_[lineIndex].width);
        baseline -= lineHeight;
      }
      const Line& line = lines_[lineIndex];
      // The space dropped at a wrap and the line break lie between two lines' ranges, so they are
      // skipped without moving the pen.
      const bool shown = index >= line.first && index < line.first + line.count;
      ++index;
      if (!shown || cp == '\n') continue;
      const Glyph& g = font_.Get(cp);
      if (g.size.x > 0.0f && cp != ' ') {
        // Glyph offsets and sizes count downwards while the screen counts upwards, hence the minus
        // signs. For the same reason the bottom corners take uvMax.y below.
        const engine::Vec2 tl(penX + g.offset.x * scale, baseline - g.offset.y * scale);
        const engine::Vec2 br = tl + engine::Vec2(g.size.x * scale, -g.size.y * scale);
        const engine::Vec2 corners[4] = {engine::Vec2(tl.x, br.y) + shift, tl + shift, engine::Vec2(br.x, tl.y) + shift,
                                         br + shift};
        const engine::Vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax};
        engine::Vec4 c = pass == 0 ? engine::Vec4(0.05f, 0.05f, 0.1f, 0.35f * color.a) : color.ToVec4();
        // The colour already holds the label's or the tag's alpha, so only the groups' share is
        // added: label alpha 0.5 with an effective alpha of 0.25 gives a fade of 0.5, and a glyph
        // of alpha 0.5 ends at 0.25.
        c.a *= fade;
        Quad(texture, corners, uvs, c);
      }
      penX += g.advance * scale;
    }
  }
}

void CanvasRenderer::DrawParticles(const engine::ParticleSystem& particles, float scale) {
  const GLuint texture = font_.Texture();
  const engine::Vec2 white = font_.WhiteUv();
  const engine::Vec2 uvs[4] = {white, white, white, white};
  // Must stay a reference: the address of p gives its index in the list, which offsets the angle
  // so that particles of the same age are not all turned alike.
  for (const engine::Particle& p : particles.Particles()) {
    if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
    const float half = std::max(3.0f, 0.5f * p.size * scale * 12.0f);
    const engine::Vec2 c(p.position);
    // A small turning square: confetti.
    const float a = p.age * 6.0f + static_cast<float>(&p - particles.Particles().data());
    // u is r turned by a quarter, so the shape stays square at any angle.
    const engine::Vec2 r(std::cos(a) * half, std::sin(a) * half), u(-r.y, r.x);
    const engine::Vec2 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    Quad(texture, corners, uvs, p.color.ToVec4());
  }
}

void CanvasRenderer::Rect(const engine::Vec2& lo, const engine::Vec2& hi, const engine::Vec4& color, GLuint texture) {
  const engine::Vec2 c[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
  if (texture) {
    Quad(texture, c, kFullUv, color);
    return;
  }
  const engine::Vec2 w = font_.WhiteUv();
  const engine::Vec2 uv[4] = {w, w, w, w};
  Quad(font_.Texture(), c, uv, color);
}

// Draws one centred line, made smaller if it is too wide but never wrapped. Colours found in the
// text are read and dropped, so `color` applies to every glyph.
void CanvasRenderer::Text(std::string_view text, const engine::Vec2& lo, const engine::Vec2& hi, float pixels,
                          const engine::Vec4& color) {
  float width = 0.0f;
  RichText measure(text, engine::Color::White());
  std::uint32_t cp;
  engine::Color ignored;
  while (measure.Next(cp, ignored)) width += font_.Get(cp).advance;
  float scale = pixels / FontAtlas::kBakeSize;
  if (width * scale > hi.x - lo.x && width > 0.0f) scale = (hi.x - lo.x) / width;
  float penX = 0.5f * (lo.x + hi.x) - 0.5f * width * scale;
  // Centres 0.72 of the ascent on the middle of the box: an ascent of 50 pixels puts the baseline
  // 18 pixels below the middle.
  const float baseline = 0.5f * (lo.y + hi.y) - 0.5f * (font_.Ascent() * 0.72f) * scale;
  RichText glyphs(text, engine::Color::White());
  while (glyphs.Next(cp, ignored)) {
    const Glyph& g = font_.Get(cp);
    if (g.size.x > 0.0f && cp != ' ') {
      const engine::Vec2 tl(penX + g.offset.x * scale, baseline - g.offset.y * scale);
      const engine::Vec2 br = tl + engine::Vec2(g.size.x * scale, -g.size.y * scale);
      const engine::Vec2 corners[4] = {{tl.x, br.y}, tl, {br.x, tl.y}, br};
      const engine::Vec2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax};
      Quad(font_.Texture(), corners, uvs, color);
    }
    penX += g.advance * scale;
  }
}

// Returns left, bottom, right and top in pixels from the bottom left. At 1920 x 1080 the side is
// 109.2 and the margin 43.68, so the button spans x from 1767.12 to 1876.32.
engine::Vec4 CanvasRenderer::AdCloseButton(int width, int height) {
  const float size = 0.09f * static_cast<float>(std::min(width, height)) + 12.0f;
  const float margin = 0.4f * size;
  return {static_cast<float>(width) - margin - size, static_cast<float>(height) - margin - size,
          static_cast<float>(width) - margin, static_cast<float>(height) - margin};
}

float CanvasRenderer::AdBannerHeight(int width, int height) {
  return std::max(40.0f, 0.08f * static_cast<float>(std::min(width, height)));
}

void CanvasRenderer::DrawAds(engine::Engine& engine, int width, int height) {
  auto* services = engine.FindSystem<engine::AdServices>();
  engine::AdDesktopService* ads = services ? services->Desktop() : nullptr;
  if (!ads) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The banner list is fetched again at most once a second. The second test covers a clock that
  // has gone back, which would otherwise hold the old list until time caught up.
  if (engine.Time().time - bannersAt_ >= 1.0 || engine.Time().time < bannersAt_) {
    ads->Banners(banners_);
    bannersAt_ = engine.Time().time;
  }
  const float strip = AdBannerHeight(width, height);
  for (const engine::AdBannerView& banner : banners_) {
    if (!banner.shown) continue;
    // Whole division drops the column, as a banner always spans the full width. Row 0 lands at the
    // top of the screen because y grows upwards.
    const int row = static_cast<int>(banner.position) / 3;  // top, centre, bottom
    const float y0 = row == 0 ? h - strip : row == 1 ? 0.5f * (h - strip) : 0.0f;
    const engine::Vec2 lo(0.0f, y0), hi(w, y0 + strip);
    engine::Vec4 back = banner.background.ToVec4();
    if (banner.filled) back = banner.creative.background.ToVec4();
    // A fully transparent background is replaced with a dark one, so the strip stays visible.
    if (back.a <= 0.0f) back = engine::Vec4(0.1f, 0.1f, 0.12f, 0.9f);
    Rect(lo, hi, back);
    if (banner.filled) {
      Text(banner.creative.title, lo + engine::Vec2(0.05f * w, 0.0f), hi - engine::Vec2(0.05f * w, 0.0f), 0.45f * strip,
           banner.creative.text.ToVec4());
    }
    Rect(lo + engine::Vec2(4.0f, strip - 0.34f * strip - 4.0f), lo + engine::Vec2(4.0f + 0.5f * strip, strip - 4.0f),
         engine::Vec4(1.0f, 0.8f, 0.2f, 1.0f));
    Text("Ad", lo + engine::Vec2(4.0f, strip - 0.34f * strip - 4.0f),
         lo + engine::Vec2(4.0f + 0.5f * strip, strip - 4.0f), 0.3f * strip, engine::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
  }
  // Appended after the banners, so the card covers them.
  const std::optional<engine::AdCard>& card = ads->CurrentCard();
  if (!card) return;
  const engine::AdCreative& creative = card->creative;
  Rect({0.0f, 0.0f}, {w, h}, creative.background.ToVec4());
  const float unit = std::min(w, h);
  if (!creative.sprite.empty()) {
    // Without a texture the card goes on with its text alone.
    if (GLuint texture = sprites_->Texture(creative.sprite)) {
      const float half = 0.3f * unit;
      Rect({0.5f * w - half, 0.55f * h - half}, {0.5f * w + half, 0.55f * h + half}, engine::Vec4(1.0f), texture);
    }
  }
  Text(creative.title, {0.08f * w, 0.3f * h}, {0.92f * w, 0.3f * h + 0.12f * unit}, 0.1f * unit,
       creative.text.ToVec4());
  Text("Tap to find out more", {0.2f * w, 0.22f * h}, {0.8f * w, 0.22f * h + 0.07f * unit}, 0.05f * unit,
       creative.text.ToVec4() * engine::Vec4(1, 1, 1, 0.75f));
  // "Ad" in a corner, and how long the advert has to run.
  Text(card->adFormat == "REWARDED" ? "Rewarded ad" : "Ad", {0.03f * w, h - 0.1f * unit}, {0.4f * w, h - 0.02f * unit},
       0.05f * unit, creative.text.ToVec4() * engine::Vec4(1, 1, 1, 0.7f));
  // A bar along the bottom that fills from the left: 3 seconds of 15 cover a fifth of the width.
  // The lower bound on the duration prevents a division by zero.
  Rect({0.0f, 0.0f}, {w * std::clamp(card->elapsed / std::max(creative.duration, 0.01f), 0.0f, 1.0f), 0.012f * h},
       creative.text.ToVec4() * engine::Vec4(1, 1, 1, 0.6f));
  // The countdown: the card closes by itself when it reaches 0. In the close button's place until the
  // button shows, and in words under it throughout.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, creative.duration - card->elapsed)));
  const engine::Vec4 b = AdCloseButton(width, height);
  const engine::Vec2 lo(b.x, b.y), hi(b.z, b.w);
  Rect(lo, hi, engine::Vec4(0.0f, 0.0f, 0.0f, 0.55f));
  if (card->closeVisible) {
    Text("X", lo, hi, 0.7f * (hi.y - lo.y), engine::Vec4(1.0f));
  } else {
    // Text takes a view but has turned it into quads by the time it returns, so the same string
    // can be overwritten for the line below. Rounding up shows 1 until the time has fully run out.
    countdown_ = std::to_string(left);
    Text(countdown_, lo, hi, 0.6f * (hi.y - lo.y), engine::Vec4(1.0f));
  }
  countdown_ = "Closes in " + std::to_string(left) + " s";
  const float under = lo.y - 0.25f * (hi.y - lo.y);
  Text(countdown_, {0.45f * w, under - 0.05f * unit}, {hi.x, under}, 0.04f * unit,
       creative.text.ToVec4() * engine::Vec4(1, 1, 1, 0.85f));
}

// An object's own components are appended before its children, so children paint over their parent
// and later siblings over earlier ones. An inactive object hides its whole subtree, while a
// disabled component hides only itself.
void CanvasRenderer::Walk(engine::GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  for (const auto& c : go.Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    if (auto* image = engine::ComponentCast<engine::Image>(c.get())) {
      DrawImage(*image);
    } else if (auto* label = engine::ComponentCast<engine::Label>(c.get())) {
      DrawLabel(*label);
    } else if (auto* particles = engine::ComponentCast<engine::ParticleSystem>(c.get())) {
      DrawParticles(*particles, go.transform().LossyScale().x);
    }
  }
  for (engine::Transform* child : go.transform().Children()) Walk(child->gameObject());
}

void CanvasRenderer::Flush(RenderStats& stats) {
  if (indices_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Capacities count elements, not bytes. Growing to twice the need means that after a frame of
  // 1000 vertices, frames of up to 2000 reuse the same storage.
  if (vertices_.size() > vertexCapacity_) {
    vertexCapacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  if (indices_.size() > indexCapacity_) {
    indexCapacity_ = indices_.size() * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * sizeof(std::uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                  indices_.data());
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    if (b.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // With an index buffer bound, the pointer argument is a byte offset: a batch starting at index
    // 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(b.first * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

void CanvasRenderer::Draw(engine::Engine& engine, int width, int height, RenderStats& stats) {
  canvases_.clear();
  engine.ForEachObject([self = this](engine::GameObject& go) {
    if (!go.ActiveInHierarchy()) return;
    auto* canvas = go.GetComponent<engine::Canvas>();
    // Nested canvases are left out because Walk reaches them through their root; listing them here
    // too would draw them twice.
    if (canvas && canvas->Enabled() && canvas->IsRootCanvas()) self->canvases_.push_back(canvas);
  });
  // By sort order, keeping the scene order of equals (an insertion sort: there are a handful).
  for (size_t i = 1; i < canvases_.size(); ++i) {
    // The strict comparison leaves equal orders alone: canvases with orders 2, 1, 1 become 1, 1, 2
    // with the two 1's in their first order.
    for (size_t j = i; j > 0 && canvases_[j - 1]->SortOrder() > canvases_[j]->SortOrder(); --j) {
      std::swap(canvases_[j - 1], canvases_[j]);
    }
  }
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  for (engine::Canvas* canvas : canvases_) {
    canvas->Sync();
    // Starts at the children, so components on the canvas object itself are not drawn.
    for (engine::Transform* child : canvas->transform().Children()) Walk(child->gameObject());
  }
  // Ads go in last, over all the canvases.
  DrawAds(engine, width, height);
  Submit(width, height, stats);
}

// Nothing is cleared on screen, so the frame already drawn shows through the veil, which is 55 %
// opaque. Calling this before Draw would put the message under the canvases.
void CanvasRenderer::DrawPaused(int width, int height, RenderStats& stats) {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = std::min(w, h);
  Rect({0.0f, 0.0f}, {w, h}, engine::Vec4(0.02f, 0.03f, 0.08f, 0.55f));
  Text("Paused", {0.1f * w, 0.5f * h}, {0.9f * w, 0.5f * h + 0.16f * unit}, 0.14f * unit, engine::Vec4(1.0f));
  Text("Press P to go on", {0.15f * w, 0.5f * h - 0.08f * unit}, {0.85f * w, 0.5f * h - 0.01f * unit}, 0.05f * unit,
       engine::Vec4(1.0f, 1.0f, 1.0f, 0.8f));
  Submit(width, height, stats);
}

void CanvasRenderer::Submit(int width, int height, RenderStats& stats) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  // The corners run clockwise, which GL takes for a back face by default, and mirrored rectangles
  // run the other way, so culling would drop some of the shapes.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where using the source alpha as a factor would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  glUniform2f(shader_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(shader_.Uniform("uTexture"), 0);
  Flush(stats);
  // Hands the context back with blending off and depth testing on.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace frontend
