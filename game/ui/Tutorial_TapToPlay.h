#pragma once

#include "engine/core/Ref.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class ComponentRegistry;
class Image;
class RectTransform;
}  // namespace engine

namespace Vantle::UI {

// A hand that taps (shrinks to 0.9 over `moveTime` and back) while a circle flashes, brightest when
// the hand is pressed deepest; a tap every 2 x `moveTime` + `interval` seconds.
class Tutorial_TapToPlay : public TutorialItem {
 public:
  // Content.
  engine::Ref<engine::RectTransform> hand;
  engine::Ref<engine::Image> circle;
  float moveTime = 0.5f;
  float interval = 0.5f;

  void Play() override;

  const char* TypeName() const override { return "Tutorial_TapToPlay"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void Tap();
};

}  // namespace Vantle::UI
