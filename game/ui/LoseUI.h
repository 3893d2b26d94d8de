#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupUI.h"

namespace engine {
class Button;
}

// The lose screen. Showing it fades it in and arms its button; its button hides it, which disarms the
// button at once and restarts the level.
class LoseUI : public CanvasGroupUI {
 public:
  // Content.
  engine::Ref<engine::Button> button;

  void Show() override;
  void Hide() override;

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "LoseUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::Button> _wiredButton;
};
