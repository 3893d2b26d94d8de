/*
 * Runs an enemy from chase to collapse. Each physics step measures the distance to the hero and,
 * while `_isAlive` holds, punches, moves and turns by it. Two flags steer the end: `_isAlive`
 * stops the chase, while `_isDead` makes `Death` and `WriteOff` take effect once between them.
 * `FinishDeath` and `GameEnd` clear only `_isAlive`. Blinks run as routines that hold weak
 * references to renderers, because a cut can move or destroy those while the colours are still
 * changing.
 */
#include "game/combat/EnemyBrain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/combat/CombatHud.h"
#include "game/combat/FeedbackPlayer.h"
#include "game/flow/LevelController.h"
#include "game/util/Taptic.h"

namespace {

// Shorter than the hold below, so the fade back has ended before the grey fade starts on the same
// material.
constexpr float kFlashBackDuration = 0.25f;
constexpr float kFlashHold = 0.27f;
constexpr float kGreyDuration = 1.0f;
// Coins of a kill appear this high above the enemy.
constexpr int kCoinHeight = 2;

bool IsSword(Weapons weapon) { return weapon == Weapons::Sword || weapon == Weapons::Sword_Simple; }

}  // namespace

void EnemyBrain::InitPlayerTransform(engine::GameObject* playerTransform) { _playerTransform = playerTransform; }

void EnemyBrain::InitPlayerTransform(engine::Transform& playerTransform) {
  _playerTransform = &playerTransform.gameObject();
}

void EnemyBrain::Start() {
  _isAlive = true;
  CombatHud::SubscribeLevelEnd(*this, [this](bool isWin) { GameEnd(isWin); });
  _punchDistance = 4.0f;
  MovingAvialable = true;
  // Taken before the first frame's blinks can recolour the material; a blink started earlier than
  // this fades back to the default white.
  if (engine::Renderer* r = _renderer.Get()) _startColor = r->MaterialColor();
  _feedback = GetComponent<FeedbackPlayer>();
  const std::vector<engine::Renderer*> renderers = gameObject()->GetComponentsInChildren<engine::Renderer>(true);
  _limbRenderers.clear();
  _limbRenderers.reserve(renderers.size());
  for (engine::Renderer* r : renderers) {
    // `Renderers` adds the main renderer itself, so listing it here too would colour it twice.
    if (r != _renderer.Get()) _limbRenderers.emplace_back(r);
  }
}

void EnemyBrain::FixedUpdate() { CalculateDistance(); }

void EnemyBrain::CalculateDistance() {
  engine::GameObject* player = _playerTransform.Get();
  if (!player) return;
  const engine::Vec3 offset = player->transform().Position() - transform().Position();
  const float distance = std::sqrt(glm::dot(offset, offset));
  // Written as "not below" so that a NaN distance never chases.
  if (!(distance < _triggerDistance) || !_isAlive) return;
  // A punch does not end the step: the chase below still runs. With a trigger distance of 20, an
  // enemy 10 away only chases, and one 3 away does both.
  if (distance < _punchDistance) {
    if (engine::Animator* a = enemyAnimator.Get()) a->SetTrigger(engine::Animator::kPunch);
  }
  Attack();
}

void EnemyBrain::Attack() {
  if (!MovingAvialable) return;
  if (engine::Animator* a = enemyAnimator.Get()) a->SetBool(engine::Animator::kRun, true);
  engine::GameObject* player = _playerTransform.Get();
  if (!player) return;
  const engine::Vec3 target = player->transform().Position();
  const engine::Vec3 toHero = target - transform().Position();
  // Standing exactly on the hero there is no direction to move in.
  if (glm::dot(toHero, toHero) <= 0.0f) return;
  // One step covers `speed` units whatever the step's length: at 0.08, a gap of 10 becomes 9.92.
  const engine::Vec3 moved = transform().Position() + speed * glm::normalize(toHero);
  transform().Position(moved);
  // Measured again from the new position, since a step longer than the gap passes the hero and the
  // direction flips. Landing exactly on him leaves a zero vector, which cannot be normalized, so
  // velocity and facing then stay as they were.
  const engine::Vec3 ahead = target - moved;
  if (glm::dot(ahead, ahead) <= 0.0f) return;
  if (engine::Rigidbody* body = _mainRigidbody.Get()) body->Velocity(speed * glm::normalize(ahead));
  // Looking along the up vector leaves the roll undefined, so within about 2.6 degrees of vertical
  // another axis serves as up.
  const engine::Vec3 up = std::abs(glm::normalize(ahead).y) > 0.999f ? engine::kForward : engine::kUp;
  transform().LookAt(target, up);
}

void EnemyBrain::Death(const engine::Vec3& hitNormal) {
  if (_isDead) return;
  // Set before any effect: a kill zone calls this for as long as contact lasts, and only the first
  // call may count the kill.
  _isDead = true;
  engine().GetSystem<engine::AudioSystem>().Play("kill");
  // With the capsule and the animator off, the body parts are left to physics and the push on the
  // chest can topple them.
  if (engine::CapsuleCollider* c = _collider.Get()) c->Enabled(false);
  if (engine::Animator* a = enemyAnimator.Get()) a->Enabled(false);
  StartBlink();
  _isAlive = false;
  if (FeedbackPlayer* f = _feedback.Get(); f && Taptic::tapticOn) f->PlayFeedbacks();
  CombatHud::AddCombo();
  CombatHud::SpawnCoins(transform().Position(), kCoinHeight);
  LevelController* level = LevelController::Instance();
  // Without a level controller the weapon is unknown and the push keeps its full force.
  Push(hitNormal, level && IsSword(level->Weapon()) ? kSwordForceFactor : 1.0f);
  if (level) level->EnemyKilled();
  // The blink takes 1.27 s in all, so it ends well before the body goes.
  engine().Destroy(*gameObject(), kCorpseLifetime);
}

void EnemyBrain::FinishDeath(const engine::Vec3& hitNormal) {
  if (engine::CapsuleCollider* c = _collider.Get()) c->Enabled(false);
  if (engine::Animator* a = enemyAnimator.Get()) a->Enabled(false);
  StartBlink();
  _isAlive = false;
  Push(hitNormal, 1.0f);
}

void EnemyBrain::WriteOff() {
  if (_isDead) return;
  _isDead = true;
  // An up normal turns the push downwards: 0.5 up minus 1 up leaves -0.5 up, or 750 down at a hit
  // force of 1500.
  FinishDeath(engine::kUp);
  engine().Destroy(*gameObject(), kCorpseLifetime);
}

void EnemyBrain::PartBlink() { StartBlink(); }

void EnemyBrain::GameEnd(bool isWin) {
  if (isWin) return;
  // `_isDead` stays unset, so a dancing enemy can still be killed and counted.
  _isAlive = false;
  if (engine::Animator* a = enemyAnimator.Get()) {
    a->SetBool(engine::Animator::kRun, false);
    a->SetTrigger(engine::Animator::kDance);
  }
}

void EnemyBrain::Push(const engine::Vec3& hitNormal, float factor) {
  engine::Rigidbody* chest = _chestRigidbody.Get();
  if (!chest) return;
  // For a hit normal of (1, 0, 0) and a hit force of 1500 this gives (-1500, 750, 0): away from
  // the normal, with some lift. A sword's factor of 0.3 makes it (-450, 225, 0).
  const engine::Vec3 force = _hitForce * (0.5f * engine::kUp - hitNormal) * factor;
  // Over one step, not at once: the push reads as a blow rather than a teleport.
  chest->AddForce(force, engine::ForceMode::Force);
}

void EnemyBrain::StartBlink() {
  if (!IsActiveAndEnabled()) return;
  engine().CombatRoutines().Start(Blink(), this);
}

std::vector<engine::Ref<engine::Renderer>> EnemyBrain::Renderers() const {
  // `_renderer` and the renderer of every limb: a blink colours the whole body.
  std::vector<engine::Ref<engine::Renderer>> out;
  out.reserve(_limbRenderers.size() + 1);
  if (engine::Renderer* r = _renderer.Get()) out.emplace_back(r);
  for (const auto& limb : _limbRenderers) {
    if (limb) out.push_back(limb);
  }
  return out;
}

void EnemyBrain::PartBlink(engine::GameObject& piece) {
  if (piece.IsDestroyed() || !piece.ActiveInHierarchy()) return;
  const std::vector<engine::Renderer*> looks = piece.GetComponentsInChildren<engine::Renderer>(true);
  const bool enemyStays = IsActiveAndEnabled() && !gameObject()->IsDestroyed();
  std::vector<engine::Ref<engine::Renderer>> renderers;
  if (enemyStays) renderers = Renderers();
  for (engine::Renderer* r : looks) {
    // A cut may have moved limbs already listed onto the piece; a second entry would start two
    // tweens on one material.
    if (std::find(renderers.begin(), renderers.end(), engine::Ref<engine::Renderer>(r)) == renderers.end()) {
      renderers.emplace_back(r);
    }
  }
  if (renderers.empty()) return;
  // The piece has no component of its own on its root: one of its looks carries the routine, which
  // ends with the piece.
  const engine::Component* host = enemyStays ? static_cast<const engine::Component*>(this) : nullptr;
  // When the enemy stays, it is the host already and this loop changes nothing; otherwise the
  // first live, active renderer is taken.
  for (engine::Renderer* r : looks) {
    if (!host && !r->IsDestroyed() && r->gameObject()->ActiveInHierarchy()) host = r;
  }
  if (!host) return;
  engine().CombatRoutines().Start(BlinkRoutine(std::move(renderers), _flashColor, _startColor), host);
}

engine::Routine EnemyBrain::Blink() { return BlinkRoutine(Renderers(), _flashColor, _startColor); }

// Static, with parameters taken by value: the routine's frame keeps its own copies across the
// wait, so it needs neither the enemy nor the caller's list.
engine::Routine EnemyBrain::BlinkRoutine(std::vector<engine::Ref<engine::Renderer>> renderers, engine::Color flash,
                                         engine::Color start) {
  for (const auto& ref : renderers) {
    if (engine::Renderer* r = ref.Get()) {
      r->MaterialColor(flash);
      engine::TweenMaterialColor(*r, start, kFlashBackDuration).SetEase(engine::Ease::InQuart);
    }
  }
  co_await engine::WaitSeconds{kFlashHold};
  // Each reference is read again, as a renderer may have been destroyed during the wait.
  for (const auto& ref : renderers) {
    if (engine::Renderer* r = ref.Get()) {
      engine::TweenMaterialColor(*r, kGrey, kGreyDuration).SetEase(engine::Ease::InCirc);
    }
  }
}

void EnemyBrain::RegisterType(engine::ComponentRegistry& registry) {
  // `_punchDistance` and `MovingAvialable` have no entry here, since `Start` sets both.
  registry.Add(engine::ComponentType<EnemyBrain>("EnemyBrain")
                   .Field("_triggerDistance", &EnemyBrain::_triggerDistance, engine::FieldRange{0.0, 1.0e6})
                   .Field("speed", &EnemyBrain::speed, engine::FieldRange{0.0, 100.0})
                   .Field("enemyAnimator", &EnemyBrain::enemyAnimator)
                   .Field("_renderer", &EnemyBrain::_renderer)
                   .Field("_collider", &EnemyBrain::_collider)
                   .Field("_hitForce", &EnemyBrain::_hitForce, engine::FieldRange{0.0, 100000.0})
                   .Field("_chestRigidbody", &EnemyBrain::_chestRigidbody)
                   .Field("_mainRigidbody", &EnemyBrain::_mainRigidbody)
                   .Field("_flashColor", &EnemyBrain::_flashColor));
}
