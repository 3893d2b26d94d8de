#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks. `time` is game time (scaled); `deltaTime` reads the fixed step inside
// per-physics-step hooks, the frame duration everywhere else.
struct Clock {
  double time = 0.0;
  double fixedTime = 0.0;
  float frameDeltaTime = 0.0f;
  float smoothDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 0.1f;  // caps the fixed steps one frame may run
  std::uint64_t frameCount = 0;
  int targetFrameRate = -1;  // stored; a headless run ignores it
  bool inFixedStep = false;

  float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDeltaTime; }
};

}  // namespace engine
