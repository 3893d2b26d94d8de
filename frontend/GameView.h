#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/render/SceneRenderer.h"
#include "frontend/ui/CanvasRenderer.h"

namespace engine {
class Engine;
}

namespace frontend {

// Everything a frame of the game shows, drawn into the current GL context: the 3D world, then the
// screen canvases over it. The same code draws on screen and offscreen. Needs a current GL 3.3 core
// (or ES 3.0) context for its whole life.
class GameView {
 public:
  GameView();
  ~GameView();

  // Builds shaders and loads the font; models and sprites are read from the content folder's meshes/
  // and sprites/ as they are first needed. False with `error` set when the GL side cannot be had.
  bool Init(const std::string& contentFolder, std::string* error);
  // Starts keeping the body poses of `engine` for drawing between physics steps.
  static void Attach(engine::Engine& engine);

  void Render(engine::Engine& engine, int width, int height);
  // Over the frame just rendered: the pause's dimming and "Paused".
  void DrawPaused(int width, int height) { canvas_.DrawPaused(width, height, stats_); }
  const RenderStats& Stats() const { return stats_; }
  SceneRenderer& Scene() { return scene_; }

  // The picture just drawn (the back buffer, before any swap), as RGBA rows from the top.
  void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

 private:
  SceneRenderer scene_;
  CanvasRenderer canvas_;
  RenderStats stats_;
};

}  // namespace frontend
