#pragma once

#include "engine/core/System.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// Makes the pieces of a cut enemy blink, whoever asked for the cut: for each piece the slicer makes
// (the positive side first), the enemy it belongs to starts one blink through `EnemyBrain::PartBlink`.
// That enemy is the one the piece itself carries (a character's part with its own brain went into the
// piece), or else the one the cut object was or belonged to. A cut of a whole enemy destroys its own
// object with the frame, so the blink is the piece's: it flashes and greys the piece.
//
//   PieceBlink::Install(engine);  // once per engine; further calls change nothing
class PieceBlink : public engine::System {
 public:
  explicit PieceBlink(engine::Engine& engine);

  static void Install(engine::Engine& engine);
  // What the hook does for one piece of a cut.
  static void OnPieceMade(engine::GameObject& piece, engine::GameObject& original);
};
