#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupUI.h"

namespace engine {
class Button;
class ParticleSystem;
}  // namespace engine

// The win screen. Showing it fades it in, arms its button and plays its effects; its button hides it,
// which disarms the button at once and moves on to the next level.
class WinUI : public CanvasGroupUI {
 public:
  // Content.
  std::vector<engine::Ref<engine::ParticleSystem>> effects;
  engine::Ref<engine::Button> button;

  void Show() override;
  void Hide() override;

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "WinUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::Button> _wiredButton;
};
