/*
 * Forwards calls from combat to the session, menu and coin singletons, looking each one up anew at
 * every call so that no pointer to them is kept.
 */
#include "game/combat/CombatHud.h"

#include "engine/core/Component.h"
#include "game/flow/GameC.h"
#include "game/ui/CoinsForm.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MenuUI.h"

void CombatHud::SubscribeLevelEnd(const engine::Component& owner, std::function<void(bool)> handler) {
  // Without a session the handler is dropped, not kept for later.
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.AddFor(&owner, std::move(handler));
}

void CombatHud::AddCombo() {
  MenuUI* menu = MenuUI::Instance();
  if (!menu) return;
  if (Vantle::UI::LevelUI* hud = menu->LevelUI()) hud->AddCombo();
}

void CombatHud::SpawnCoins(const engine::Vec3& position, int height) {
  if (CoinsForm* coins = CoinsForm::Instance()) coins->SpawnCoins(position, static_cast<float>(height));
}
