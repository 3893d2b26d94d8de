#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/hero/Weapons.h"

// Shows the hero skin that goes with the level's weapon: the hammer gets Thor, the dildo the girl, the
// sword one of the two sword fighters at random, everything else the stickman.
class PlayerConfiguration : public engine::Component {
 public:
  // Content: the five skins (the template holds them inactive).
  engine::Ref<engine::GameObject> _stickman;
  engine::Ref<engine::GameObject> _girl;
  engine::Ref<engine::GameObject> _thor;
  engine::Ref<engine::GameObject> _vader;
  engine::Ref<engine::GameObject> _jedi;

  void SetPlayerModel(Weapons weapon);

  const char* TypeName() const override { return "PlayerConfiguration"; }
};
