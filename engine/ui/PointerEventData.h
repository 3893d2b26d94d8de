#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// What a pointer handler is told about the press it handles. Positions are screen pixels, origin
// bottom-left, x to the right and y upwards.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};       // where the pointer is now
  Vec2 pressPosition{0.0f};  // where the press began
  Vec2 delta{0.0f};          // movement since the previous frame
  bool dragging = false;     // the pointer has moved beyond the drag threshold since the press
  Ref<GameObject> hit;       // the topmost target under the pointer when the event was made
  Ref<GameObject> pressed;   // the target the press landed on
};

}  // namespace engine
