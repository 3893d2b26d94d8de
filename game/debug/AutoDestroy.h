#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
}

// Destroys its own object `sec` seconds of game time after each time it is enabled.
class AutoDestroy : public engine::Component {
 public:
  // Content.
  float sec = 1.0f;

  void OnEnable() override;
  const char* TypeName() const override { return "AutoDestroy"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};
