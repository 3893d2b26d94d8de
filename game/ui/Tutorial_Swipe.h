#pragma once

#include "engine/core/Ref.h"
#include "game/ui/TutorialItem.h"

namespace engine {
class ComponentRegistry;
class Image;
}  // namespace engine

namespace Vantle::UI {

// A hand that sweeps to one side while it fades, shows again in the middle and sweeps fading to the
// other side, every `moveTime` seconds.
class Tutorial_Swipe : public TutorialItem {
 public:
  // Content.
  engine::Ref<engine::Image> hand;
  float moveTime = 1.0f;

  void Play() override;

  const char* TypeName() const override { return "Tutorial_Swipe"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void Sweep();
};

}  // namespace Vantle::UI
