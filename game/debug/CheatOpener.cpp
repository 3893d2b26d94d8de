#include "game/debug/CheatOpener.h"

#include "engine/content/ComponentType.h"

void CheatOpener::OnPointerDown(const engine::PointerEventData&) {
  // A second finger starts the hold again rather than leaving the first timer running unseen.
  _coroutine.Stop();
  _coroutine = StartRoutine(OpenAfterHold());
}

void CheatOpener::OnPointerUp(const engine::PointerEventData&) { _coroutine.Stop(); }

engine::Routine CheatOpener::OpenAfterHold() {
  co_await engine::WaitSeconds{kHoldSeconds};
  if (engine::GameObject* menu = _cheatMenu.Get()) menu->SetActive(true);
}

void CheatOpener::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<CheatOpener>("CheatOpener").Field("_cheatMenu", &CheatOpener::_cheatMenu));
}
