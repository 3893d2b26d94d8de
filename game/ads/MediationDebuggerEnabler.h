#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class ComponentRegistry;
}

// A hidden screen element for testers: kept pressed for timeToOpen seconds, it opens the ad service's
// mediation debugger. Releasing earlier opens nothing.
class MediationDebuggerEnabler : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
 public:
  float timeToOpen = 5.0f;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  const char* TypeName() const override { return "MediationDebuggerEnabler"; }
  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Routine OpenAfterHold();

  engine::RoutineHandle _waitRoutine;
};
