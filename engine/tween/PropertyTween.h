#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

// A tween of one value, shown through its driver (a setter pair, a punch, a relative rotation).
class PropertyTween final : public Tween {
 public:
  PropertyTween(std::unique_ptr<TweenDriver> driver, float duration);

 protected:
  void Begin() override;
  void Render(float progress) override;
  void Rebase(float progress) override;

 private:
  std::unique_ptr<TweenDriver> driver_;
};

}  // namespace engine
