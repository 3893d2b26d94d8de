#pragma once

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/Gyroscope.h"

namespace engine {

class Engine;

// The basic input state every part of the game may read: the screen's size, the pointer position
// (one for all presses, like a mouse) and the gyroscope. Reach it with engine.GetSystem<InputState>().
// A window, a bot or a test sets the values; the UI event system moves the pointer as it delivers
// presses, so handlers read the position of the press they are handling.
class InputState : public System {
 public:
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;

  explicit InputState(Engine& engine);

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  Vec2 ScreenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  float ScreenAspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  // Both sides must be at least one pixel; anything else is refused with a warning and the old size
  // stays.
  bool SetScreenSize(int width, int height);

  // Screen pixels, origin bottom-left.
  const Vec2& PointerPosition() const { return pointer_; }
  void PointerPosition(const Vec2& screen);

  Gyroscope& Gyro() { return gyro_; }
  const Gyroscope& Gyro() const { return gyro_; }

 private:
  Engine* engine_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  Vec2 pointer_{0.0f};
  Gyroscope gyro_;
};

}  // namespace engine
