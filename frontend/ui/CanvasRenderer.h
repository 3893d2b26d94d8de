#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "frontend/gl/ShaderProgram.h"
#include "frontend/ui/FontAtlas.h"
#include "frontend/ui/SpriteLibrary.h"

namespace engine {
class Canvas;
class Engine;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class AdDesktopService;
struct AdBannerView;
}  // namespace engine

namespace frontend {

struct RenderStats;

// Draws the screen canvases over the 3D view, in screen pixels (origin bottom-left): canvases by sort
// order, and within one parents before children and earlier siblings before later ones. Images draw
// their sprite (SpriteLibrary) or a plain rectangle, tinted by their colour, filled in part as their
// fill amount says; labels draw their text in the atlas font, placed in their rectangle as their alignment says,
// wrapped at its width, coloured by their rich-text tags, with a soft shadow; particles under a canvas draw as round
// dots. Alpha is the graphic's own times its fading groups'. A warm frame allocates nothing.
class CanvasRenderer {
 public:
  CanvasRenderer();
  ~CanvasRenderer();

  // False with `error` set when the shaders or the font cannot be had.
  bool Init(const std::string& spriteFolder, const std::string& fontPath, std::string* error);
  void Draw(engine::Engine& engine, int width, int height, RenderStats& stats);
  // The window's pause: the frame dimmed, with "Paused" across it.
  void DrawPaused(int width, int height, RenderStats& stats);

  // Where the desktop ad service's full-screen card puts its close button on a screen of this size:
  // (min x, min y, max x, max y) in screen pixels, origin bottom-left.
  static engine::Vec4 AdCloseButton(int width, int height);
  // The height of a banner strip on a screen of this size.
  static float AdBannerHeight(int width, int height);

 private:
  struct Vertex {
    engine::Vec2 position;
    engine::Vec2 uv;
    engine::Vec4 color;
  };
  struct Batch {
    GLuint texture;
    size_t first;
    size_t count;
  };
  struct Line {
    int first;  // index of its first character
    int count;
    float width;  // at the atlas's size
  };
  struct AutoSize {
    engine::Ref<engine::Label> label;
    std::string text;
    engine::Vec2 box{0.0f};
    float size = 0.0f;
  };

  void Walk(engine::GameObject& go);
  void DrawImage(const engine::Image& image);
  void DrawLabel(const engine::Label& label);
  void DrawParticles(const engine::ParticleSystem& particles, float scale);
  void Quad(GLuint texture, const engine::Vec2 corners[4], const engine::Vec2 uvs[4], const engine::Vec4& color);
  void Triangle(GLuint texture, const engine::Vec2 p[3], const engine::Vec2 uv[3], const engine::Vec4& color);
  void UseTexture(GLuint texture);
  float FontSizeOf(const engine::Label& label);
  void Flush(RenderStats& stats);
  // Draws what was gathered, over the frame.
  void Submit(int width, int height, RenderStats& stats);
  // One line of plain text centred in a box, as large as `pixels` or smaller to fit its width.
  void Text(std::string_view text, const engine::Vec2& lo, const engine::Vec2& hi, float pixels,
            const engine::Vec4& color);
  void Rect(const engine::Vec2& lo, const engine::Vec2& hi, const engine::Vec4& color, GLuint texture = 0);
  // The desktop ad service's banners and full-screen card, over everything else.
  void DrawAds(engine::Engine& engine, int width, int height);

  ShaderProgram shader_;
  FontAtlas font_;
  std::unique_ptr<SpriteLibrary> sprites_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
  std::vector<engine::Canvas*> canvases_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Batch> batches_;
  std::vector<Line> lines_;
  std::vector<AutoSize> autoSizes_;
  // The banners as last asked for: the service answers a fresh list, so it is asked once a second.
  std::vector<engine::AdBannerView> banners_;
  double bannersAt_ = -1.0;
  std::string countdown_;  // the advert's countdown text, kept to reuse its storage
};

}  // namespace frontend
