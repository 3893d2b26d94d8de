#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/ProgressBar.h"

namespace engine {
class ComponentRegistry;
}

// A form that empties its progress bar whenever it is shown.
class StageDemoForm : public engine::Component {
 public:
  // Content.
  engine::Ref<Vantle::UI::ProgressBar> ProgressBar;

  void ShowInternal();

  const char* TypeName() const override { return "StageDemoForm"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};
