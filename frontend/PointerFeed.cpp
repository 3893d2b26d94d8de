/*
 * Turns pointer events into paired presses and releases for the engine, using a down flag and a
 * last position kept per pointer. Feed updates both as events pass through, and ReleaseAll reads
 * them to end presses whose own release has not come.
 */
#include "frontend/PointerFeed.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiEventSystem.h"

namespace frontend {

bool PointerFeed::Feed(engine::Engine& engine, const InputEvent& event) {
  if (event.pointer < 0 || event.pointer >= kMaxPointers) return false;
  auto& ui = engine.GetSystem<engine::UiEventSystem>();
  const auto slot = static_cast<size_t>(event.pointer);
  switch (event.kind) {
    case InputEvent::Kind::PointerDown:
      // A second press without a release between first ends the old one, at the position where
      // that pointer was last seen.
      if (down_[slot]) ui.PointerUp(last_[slot], event.pointer);
      ui.PointerDown(event.position, event.pointer);
      down_[slot] = true;
      break;
    case InputEvent::Kind::PointerMove:
      if (down_[slot]) {
        ui.PointerMove(event.position, event.pointer);
      } else if (event.pointer == 0) {
        engine.GetSystem<engine::InputState>().PointerPosition(event.position);
      }
      break;
    case InputEvent::Kind::PointerUp:
      // Reached when ReleaseAll has already lifted this pointer; the late release is consumed
      // without a second PointerUp.
      if (!down_[slot]) return true;
      ui.PointerUp(event.position, event.pointer);
      down_[slot] = false;
      break;
    default:
      return false;
  }
  last_[slot] = event.position;
  return true;
}

void PointerFeed::ReleaseAll(engine::Engine& engine) {
  auto& ui = engine.GetSystem<engine::UiEventSystem>();
  for (int i = 0; i < kMaxPointers; ++i) {
    if (!down_[i]) continue;
    ui.PointerUp(last_[i], i);
    down_[i] = false;
  }
}

}  // namespace frontend
