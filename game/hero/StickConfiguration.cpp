#include "game/hero/StickConfiguration.h"

#include "engine/physics/HingeJoint.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& variant) {
  if (engine::GameObject* go = variant.Get()) go->SetActive(true);
}
}  // namespace

void StickConfiguration::InitStick(Weapons weaponType) {
  engine::HingeJoint* joint = _joint.Get();
  switch (weaponType) {
    case Weapons::SimpleStick:
      Show(_simpleStick);
      break;
    case Weapons::Thor_Hammer:
      Show(_thorHammer);
      // The hammer spins round freely, driven by the motor set up on the joint in content.
      if (joint) {
        joint->UseLimits(false);
        joint->UseMotor(true);
      }
      break;
    case Weapons::Sword:
    case Weapons::Sword_Simple:
      Show(weaponType == Weapons::Sword ? _sword : _swordSimple);
      if (engine::Component* slicing = _sliceSwordComponent.Get()) slicing->Enabled(true);
      // The blade springs back to the hinge's rest angle.
      if (joint) {
        engine::JointSpring spring = joint->Spring();
        spring.targetPosition = 0.0f;
        joint->Spring(spring);
      }
      break;
    case Weapons::Dildo:
      Show(_dildo);
      break;
  }
}
