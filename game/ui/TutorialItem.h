#pragma once

#include "engine/core/Component.h"
#include "game/util/CoroutineTemplate.h"

namespace engine {
class ComponentRegistry;
}

namespace Vantle::UI {

// A hint drawn over the game screen. Play shows it and, in the hint kinds, starts its animation on the
// item itself, so deactivating the item's object stops the animation. A second Play while one runs
// starts a second, overlapping loop.
class TutorialItem : public engine::Component {
 public:
  // Shows the item.
  virtual void Play();

  const char* TypeName() const override { return "TutorialItem"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 protected:
  // The hints' animations run on the ease in-out curve, with an optional delay and ping-pong.
  static CoroutineTemplate::Settings Eased(float delay = 0.0f, bool pingPong = false);
};

}  // namespace Vantle::UI
