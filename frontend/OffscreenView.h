#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/GameView.h"
#include "frontend/desktop/SdlWindow.h"
#include "frontend/gl/RenderTarget.h"

namespace engine {
class Engine;
}

namespace frontend {

// Pictures of the game without a window on screen: a hidden window where a display exists, SDL's
// offscreen driver where none does, and a framebuffer of its own to draw into.
class OffscreenView {
 public:
  OffscreenView();
  ~OffscreenView();

  // False with `error` set (saying that no GL context can be had, and why) on failure.
  bool Open(int width, int height, const std::string& contentFolder, std::string* error);
  // Draws the engine's current frame and reads it back as RGBA rows from the top.
  void Capture(engine::Engine& engine, std::vector<std::uint8_t>& rgba);
  // Draws the frame only (for timing).
  void Draw(engine::Engine& engine);
  void Finish();
  GameView& View() { return *view_; }

 private:
  SdlWindow window_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<GameView> view_;
  int width_ = 0, height_ = 0;
};

}  // namespace frontend
