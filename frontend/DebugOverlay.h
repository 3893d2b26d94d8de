#pragma once

#include "frontend/GameHost.h"
#include "frontend/render/SceneRenderer.h"

namespace engine {
class AdDesktopService;
class Engine;
}  // namespace engine

namespace frontend {

// Seconds one frame took, by part.
struct FrameTimes {
  float frame = 0.0f;
  float physics = 0.0f;  // the fixed steps: step hooks, the solver and contacts
  float game = 0.0f;     // the rest of the engine's frame
  float render = 0.0f;
  float present = 0.0f;  // the buffer swap: where vsync waits for the display
  float wait = 0.0f;     // the loop's own wait for the frame-rate target, without vsync
};

// The F1 panel (Dear ImGui): frames per second, the frame split, bodies awake and asleep, and what the
// game reports (level, combo, coins, enemies alive). Built between the window layer's BeginOverlay and
// EndOverlay.
class DebugOverlay {
 public:
  // True when its bug report button was pressed.
  bool Build(engine::Engine& engine, const FrameTimes& times, const RenderStats& stats, const GameFacts& facts,
             bool paused);
  // The mediation debugger of the desktop ad service: each unit with its state, retry attempt and last
  // error, and a button that closes it.
  void BuildAdDebugger(engine::AdDesktopService& ads);

 private:
  float fps_ = 0.0f;
  FrameTimes smooth_;
};

}  // namespace frontend
