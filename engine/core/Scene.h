#pragma once

namespace engine {

// A handle to a scene of the scene manager. Handles are never reused, so a handle to an unloaded
// scene stays invalid for good.
struct Scene {
  int handle = 0;
  bool IsValid() const { return handle != 0; }
  friend bool operator==(Scene a, Scene b) { return a.handle == b.handle; }
};

}  // namespace engine
