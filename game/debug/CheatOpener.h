#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class ComponentRegistry;
}

// The hidden way into the cheat menu: a finger held for one second on this element opens the menu,
// at the moment the second has passed and while the finger is still down. A shorter press opens
// nothing; lifting the finger after the menu has opened changes nothing.
class CheatOpener : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float kHoldSeconds = 1.0f;

  // Content: the cheat menu's panel, inactive until opened.
  engine::Ref<engine::GameObject> _cheatMenu;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  const char* TypeName() const override { return "CheatOpener"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Routine OpenAfterHold();

  engine::RoutineHandle _coroutine;
};
