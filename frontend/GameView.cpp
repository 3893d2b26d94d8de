/*
 * Draws a frame as two layers that share one set of statistics, and reads the result back as an
 * opaque picture.
 */
#include "frontend/GameView.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "frontend/render/BodyPoseHistory.h"

namespace frontend {

GameView::GameView() = default;
GameView::~GameView() = default;

bool GameView::Init(const std::string& contentFolder, std::string* error) {
  if (!scene_.Init(contentFolder + "/meshes", error)) return false;
  return canvas_.Init(contentFolder + "/sprites", SWINGRUN_FONT, error);
}

void GameView::Attach(engine::Engine& engine) { engine.GetSystem<BodyPoseHistory>(); }

void GameView::Render(engine::Engine& engine, int width, int height) {
  // Cleared each frame, since both draws below are handed the same statistics.
  stats_ = RenderStats{};
  scene_.Draw(engine, width, height, stats_);
  canvas_.Draw(engine, width, height, stats_);
}

void GameView::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  // Rows are packed without padding, matching the row size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads from the bottom row up; pictures are written from the top.
  std::vector<std::uint8_t> swap(row);
  // The middle row of an odd height stays put: with 5 rows, 0 swaps with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // Alpha left by drawing is overwritten, so the picture is fully opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace frontend
