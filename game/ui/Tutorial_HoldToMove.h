#pragma once

#include "engine/core/Ref.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class ComponentRegistry;
class RectTransform;
}  // namespace engine

namespace Vantle::UI {

// A hand that presses, slides left and right across its rectangle and releases, over and over: press
// (`pressTime`), a slide to the left edge, across to the right edge and back to the middle (`moveTime`
// in all, eased), release (`pressTime`), then a rest of `interval` before the next press.
class Tutorial_HoldToMove : public TutorialItem {
 public:
  // Content.
  engine::Ref<engine::RectTransform> hand;
  float moveTime = 1.0f;
  float pressTime = 0.2f;
  float interval = 0.5f;

  void Play() override;

  const char* TypeName() const override { return "Tutorial_HoldToMove"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void PressAndSlide();
};

}  // namespace Vantle::UI
