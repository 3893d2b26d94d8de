#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The outcome of one cut, handed to the completion callback on the main thread. `positive` lies on
// the side the plane's normal points into. Either object may be absent even when `cut` is true (a
// character whose parts all lie on one side of the cut volume); neither is present when nothing was
// cut (the plane missed, the plane was invalid, or the object was gone by the time the cut finished).
// `original` is the object that was cut (a character's root); it is destroyed at the end of the frame.
struct SliceResult {
  bool cut = false;
  Ref<GameObject> positive;
  Ref<GameObject> negative;
  Ref<GameObject> original;
};

using SliceCallback = std::function<void(const SliceResult&)>;

}  // namespace engine
