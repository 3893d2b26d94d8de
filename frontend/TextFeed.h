#pragma once

#include "frontend/WindowLayer.h"

namespace engine {
class Engine;
}

namespace frontend {

// Hands the keyboard to the game's focused text field (the QA console's level number): typed text goes
// into it, Backspace takes the last character, Return (or Esc) ends the edit. While a field is focused
// the keys are the field's: P types a "p" rather than pausing. The window and the page share it.
class TextFeed {
 public:
  // True when the event went to a field (nothing else should act on it).
  static bool Feed(engine::Engine& engine, const InputEvent& event);
  // Whether a field takes typing now.
  static bool Wanted(engine::Engine& engine);
};

}  // namespace frontend
