#include "game/ads/MediationDebuggerEnabler.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/services/AdServices.h"

void MediationDebuggerEnabler::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<MediationDebuggerEnabler>("MediationDebuggerEnabler"));
}

void MediationDebuggerEnabler::OnPointerDown(const engine::PointerEventData&) {
  // A second finger starts the hold again rather than leaving a wait behind that no release could stop.
  StopRoutine(_waitRoutine);
  _waitRoutine = StartRoutine(OpenAfterHold());
}

void MediationDebuggerEnabler::OnPointerUp(const engine::PointerEventData&) { StopRoutine(_waitRoutine); }

engine::Routine MediationDebuggerEnabler::OpenAfterHold() {
  co_await engine::WaitSeconds{timeToOpen};
  engine().GetSystem<engine::AdServices>().Service().ShowMediationDebugger();
}
