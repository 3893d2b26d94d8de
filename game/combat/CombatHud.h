#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Component;
}

// Where combat meets the session and the HUD: the level-end event, the combo counter and the coin
// burst. Each call is skipped while the singleton behind it does not exist.
class CombatHud {
 public:
  // Calls `handler` at every level end for as long as `owner` lives.
  static void SubscribeLevelEnd(const engine::Component& owner, std::function<void(bool)> handler);
  static void AddCombo();
  static void SpawnCoins(const engine::Vec3& position, int height);
};
