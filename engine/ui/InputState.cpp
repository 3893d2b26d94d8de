/*
 * Guards writes to the screen size and pointer position, so an unusable value leaves the previous
 * state in place.
 */
#include "engine/ui/InputState.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

InputState::InputState(Engine& engine) : engine_(&engine) {}

bool InputState::SetScreenSize(int width, int height) {
  // Sides of at least 1 keep ScreenAspect from dividing by zero and the logarithms in
  // Canvas::ScaleFactor finite.
  if (width < 1 || height < 1) {
    engine_->GetLogger().Write(LogLevel::Warning,
                               "screen size refused: " + std::to_string(width) + " x " + std::to_string(height));
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void InputState::PointerPosition(const Vec2& screen) {
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return;
  pointer_ = screen;
}

}  // namespace engine
