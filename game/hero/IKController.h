#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Keeps the target of the hero's hand rig on the weapon, every physics step, once given the weapon.
class IKController : public engine::Component {
 public:
  // Content: the node the hand rig reaches for.
  engine::Ref<engine::GameObject> _objectTarget;

  void SetTarget(engine::Transform* target);

  void FixedUpdate() override;
  const char* TypeName() const override { return "IKController"; }

 private:
  engine::Ref<engine::GameObject> _target;
  bool _isMovingAvialable = false;
};
