#include "game/hero/PlayerConfiguration.h"

#include "engine/core/Engine.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& skin) {
  if (engine::GameObject* go = skin.Get()) go->SetActive(true);
}
}  // namespace

void PlayerConfiguration::SetPlayerModel(Weapons weapon) {
  switch (weapon) {
    case Weapons::Thor_Hammer:
      Show(_thor);
      break;
    case Weapons::Sword:
      // r = 0.5 gives the jedi: only a draw strictly above the middle shows vader.
      Show(engine().GetRandom().Value() > 0.5f ? _vader : _jedi);
      break;
    case Weapons::Dildo:
      Show(_girl);
      break;
    default:
      Show(_stickman);
      break;
  }
}
