#pragma once

#include <cstdint>

#include "engine/core/EngineLocal.h"

// The physics layers and tags the game's code relies on. Each layer id is looked up by name in the
// engine's layer table on first use and cached in that engine (each engine reads its own table); a
// name the content does not define reads -1 and is looked up again at the next access.
class LayersUtility {
 public:
  static constexpr const char* TAG_Untagged = "Untagged";
  static constexpr const char* TAG_Finish = "Finish";
  static constexpr const char* TAG_Unhookable = "Unhookable";

  static int Default();
  static int TransparentFX();
  static int IgnoreRaycast();
  static int Water();
  static int UI();
  static int Player();
  static int Enemy();
  static int PlayerWeapon();
  static int EnemyWeapon();
  static int DestroyedPart();

  // True when `mask` already has the bit of `layer` (0 to 31); false for any other layer.
  static bool IsLayerInMask(int layer, std::uint32_t mask);

 private:
  static constexpr const char* NAME_Default = "Default";
  static constexpr const char* NAME_TransparentFX = "TransparentFX";
  static constexpr const char* NAME_IgnoreRaycast = "Ignore Raycast";
  static constexpr const char* NAME_Water = "Water";
  static constexpr const char* NAME_UI = "UI";
  static constexpr const char* NAME_Player = "Player";
  static constexpr const char* NAME_Enemy = "Enemy";
  static constexpr const char* NAME_PlayerWeapon = "PlayerWeapon";
  static constexpr const char* NAME_EnemyWeapon = "EnemyWeapon";
  static constexpr const char* NAME_DestroyedPart = "DestroyedPart";

  // The ids looked up so far in one engine, -1 where not yet.
  struct Cache {
    int _default = -1;
    int _transparentFX = -1;
    int _ignoreRaycast = -1;
    int _water = -1;
    int _ui = -1;
    int _player = -1;
    int _enemy = -1;
    int _playerWeapon = -1;
    int _enemyWeapon = -1;
    int _destroyedPart = -1;
  };
  static int Lookup(int Cache::*cached, const char* name);

  static engine::EngineLocal<Cache> _cache;
};
