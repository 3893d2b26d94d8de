#pragma once

#include "frontend/WindowLayer.h"

namespace engine {
class Engine;
}

namespace frontend {

// Hands pointer events to the engine the way the bot does: presses, moves and releases to the UI event
// system (which moves the pointer position of the input state as it delivers them), and the position
// of a pointer that moves with nothing pressed to the input state directly. Positions are screen
// pixels, origin bottom-left.
class PointerFeed {
 public:
  static constexpr int kMaxPointers = 10;

  // True when the event was a pointer event.
  bool Feed(engine::Engine& engine, const InputEvent& event);
  // Releases every pointer still down (the window lost them, or input was switched off).
  void ReleaseAll(engine::Engine& engine);

 private:
  bool down_[kMaxPointers] = {};
  engine::Vec2 last_[kMaxPointers] = {};
};

}  // namespace frontend
