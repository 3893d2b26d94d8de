#pragma once

#include <cstdint>

// The physics layers and tags the game's code relies on. Each layer id is looked up by name in the
// engine's layer table on first use and cached; a name the content does not define reads -1 and is
// looked up again at the next access.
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

  static int Lookup(int& cache, const char* name);

  static inline int _default = -1;
  static inline int _transparentFX = -1;
  static inline int _ignoreRaycast = -1;
  static inline int _water = -1;
  static inline int _ui = -1;
  static inline int _player = -1;
  static inline int _enemy = -1;
  static inline int _playerWeapon = -1;
  static inline int _enemyWeapon = -1;
  static inline int _destroyedPart = -1;
};
