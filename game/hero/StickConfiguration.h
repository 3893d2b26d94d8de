#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/hero/Weapons.h"

namespace engine {
class HingeJoint;
}

// Shows the weapon variant of the level's weapon kind and sets the hinge up for it: the hammer spins
// freely on its motor, the swords cut and spring back to the rest angle.
class StickConfiguration : public engine::Component {
 public:
  // Content: the five variants (the template holds them inactive), the weapon's slicing component
  // (held disabled; may be empty) and the weapon's hinge.
  engine::Ref<engine::GameObject> _simpleStick;
  engine::Ref<engine::GameObject> _dildo;
  engine::Ref<engine::GameObject> _thorHammer;
  engine::Ref<engine::GameObject> _sword;
  engine::Ref<engine::GameObject> _swordSimple;
  engine::Ref<engine::Component> _sliceSwordComponent;
  engine::Ref<engine::HingeJoint> _joint;

  // Activates the chosen variant only; a number outside the enumeration changes nothing.
  void InitStick(Weapons weaponType);

  const char* TypeName() const override { return "StickConfiguration"; }
};
