/*
 * Moves the hero through a run that is gated by flags. Start caches the layer masks and subscribes
 * StartRun, which lets Update move hero and stick together until a losing Death or StartFinish
 * clears the flag. During a turn Rotate makes the stick a child of the hero, and ReleaseStick
 * detaches it again.
 */
#include "game/hero/PlayerMove.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemyBrain.h"
#include "game/flow/LevelController.h"
#include "game/hero/HeroFlow.h"

namespace {
// Layer 3 matches a mask with bit 3 set, value 8. The range test comes first because shifting a
// 32-bit value by a negative count or by 32 and more is undefined.
bool OnLayer(std::uint32_t mask, const engine::GameObject* go) {
  return go && go->Layer() >= 0 && go->Layer() < 32 && (mask & (1u << go->Layer())) != 0;
}
}  // namespace

void PlayerMove::InitStickTransform(engine::Transform* stickTransform) {
  _stickTransform = stickTransform ? &stickTransform->gameObject() : nullptr;
}

void PlayerMove::Start() {
  playerRigidbody = GetComponent<engine::Rigidbody>();
  // Without this the first step would be measured from the origin and throw the stick by the
  // hero's whole position.
  _oldPosition = transform().Position();
  _enemyMask = engine().Layers().GetMask({"Enemy"});
  _finishMask = engine().Layers().GetMask({"Finish"});
  if (LevelController* level = LevelController::Instance()) {
    level->OnStartPlay.Add(this, &PlayerMove::StartRun);
    _subscribed = true;
  }
  _isStickFlyAvialable = true;
}

void PlayerMove::OnDestroy() {
  if (!_subscribed) return;
  if (LevelController* level = LevelController::Instance()) level->OnStartPlay.Remove(this, &PlayerMove::StartRun);
}

void PlayerMove::StartRun() {
  // A hero who already died or finished does not get up again.
  if (_isDead || _isFinished) return;
  for (const auto& animator : _animator) {
    if (engine::Animator* a = animator.Get()) a->SetBool(engine::Animator::kRun, true);
  }
  _isRunAvialable = true;
}

void PlayerMove::Update() {
  if (_isRunAvialable) ForwardMove();
}

void PlayerMove::ForwardMove() {
  engine::Transform& node = transform();
  node.Position(node.Position() + node.Forward() * _speed * engine().Time().deltaTime());
  const engine::Vec3 position = node.Position();
  // The step is measured from the last call, so movement by physics in between reaches the stick
  // as well.
  const engine::Vec3 step = position - _oldPosition;
  _oldPosition = position;
  // The old position is already updated here, so the distance covered during a turn is not added
  // in one jump afterwards.
  if (!_isStickFlyAvialable) return;
  if (engine::GameObject* stick = _stickTransform.Get()) stick->transform().Translate(step);
}

void PlayerMove::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  // OnLayer is false for null, so `other` can be dereferenced below.
  if (!OnLayer(_enemyMask, other)) return;
  // A ragdoll keeps its parts on the enemy layer (weapon hits on it still count); running into the
  // body of an enemy that is already dead must not kill the hero.
  const EnemyBrain* brain = other->GetComponentInParent<EnemyBrain>();
  if (brain && brain->IsDead()) return;
  Death();
}

void PlayerMove::OnTriggerEnter(engine::Collider& other) {
  if (OnLayer(_finishMask, other.gameObject())) StartFinish();
}

void PlayerMove::Death() {
  if (_isDead) return;
  _isDead = true;
  for (const auto& animator : _animator) {
    if (engine::Animator* a = animator.Get()) a->Enabled(false);
  }
  LevelController* level = LevelController::Instance();
  if (level && level->IsFinishFight()) {
    hero_flow::LevelEnd(true);
  } else {
    hero_flow::LevelEnd(false);
    _isRunAvialable = false;
  }
}

void PlayerMove::StartFinish() {
  // Neither a second finish trigger nor one reached after death starts the finish fight again.
  if (_isFinished || _isDead) return;
  _isFinished = true;
  if (LevelController* level = LevelController::Instance()) level->StartFinish();
  _isRunAvialable = false;
  // The run sets positions directly, so clearing the flag alone would leave the body any velocity
  // it gained from physics.
  if (engine::Rigidbody* body = playerRigidbody.Get()) body->Velocity(engine::Vec3(0.0f));
  for (const auto& animator : _animator) {
    if (engine::Animator* a = animator.Get()) a->SetBool(engine::Animator::kRun, false);
  }
}

void PlayerMove::Rotate(Side side) {
  engine::Transform& node = transform();
  if (engine::GameObject* stick = _stickTransform.Get()) stick->transform().SetParent(&node, true);
  // As a child the stick already follows the hero; adding the step too would move it twice.
  _isStickFlyAvialable = false;
  engine::Vec3 target = node.EulerAngles();
  target.y += side == Side::Left ? -90.0f : 90.0f;
  engine::TweenRotation(node, engine::EulerToQuat(target), 1.0f).SetEase(engine::Ease::InOutSine).OnComplete([this] {
    ReleaseStick();
  });
}

void PlayerMove::ReleaseStick() {
  if (engine::GameObject* stick = _stickTransform.Get()) stick->transform().SetParent(nullptr, true);
  _isStickFlyAvialable = true;
}
