/*
 * Copies the weapon's world position, but not its rotation, to the hand target.
 */
#include "game/hero/IKController.h"

#include "engine/core/Transform.h"

void IKController::SetTarget(engine::Transform* target) {
  _target = target ? &target->gameObject() : nullptr;
  _isMovingAvialable = true;
}

void IKController::FixedUpdate() {
  if (!_isMovingAvialable) return;
  engine::GameObject* target = _target.Get();
  engine::GameObject* handTarget = _objectTarget.Get();
  // With a null target the hand target stays where the last step put it.
  if (!target || !handTarget) return;
  handTarget->transform().Position(target->transform().Position());
}
