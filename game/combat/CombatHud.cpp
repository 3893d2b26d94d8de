#include "game/combat/CombatHud.h"

#include "engine/core/Component.h"

// The session controller, the HUD and the coin counter are not in the game yet; until they are, these
// calls have no one to reach and are skipped, as they are whenever a singleton slot is empty.
void CombatHud::SubscribeLevelEnd(const engine::Component& owner, std::function<void(bool)> handler) {
  (void)owner;
  (void)handler;
}

void CombatHud::AddCombo() {}

void CombatHud::SpawnCoins(const engine::Vec3& position, int height) {
  (void)position;
  (void)height;
}
