#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class CapsuleCollider;
class ComponentRegistry;
class GameObject;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine
class FeedbackPlayer;

// The brain of every enemy, placed along a level or spawned for the finish fight. Each physics step it
// closes in on the hero while he is strictly within `_triggerDistance`, fires "Punch" while he is
// strictly within `_punchDistance`, and dances when the level is lost. `Death` turns the enemy into a
// ragdoll pushed away from the hit, blinks it, and reports the kill to the combo, the coin flow and the
// level; `FinishDeath` only collapses it at the end of a level.
class EnemyBrain : public engine::Component {
 public:
  // Content.
  float _triggerDistance = 20.0f;
  float _punchDistance = 4.0f;
  // Distance moved per physics step (not scaled by the step's length), and the chase velocity.
  float speed = 0.08f;
  engine::Ref<engine::Animator> enemyAnimator;
  engine::Ref<engine::Renderer> _renderer;
  engine::Ref<engine::CapsuleCollider> _collider;
  float _hitForce = 1500.0f;  // designer range 0 to 100000
  engine::Ref<engine::Rigidbody> _chestRigidbody;
  engine::Ref<engine::Rigidbody> _mainRigidbody;
  engine::Color _flashColor = engine::Color::White();

  // Cleared by an EnemyWall; nothing sets it again after the first frame.
  bool MovingAvialable = true;

  // The factor a sword's hit gets: a blade cuts rather than knocks.
  static constexpr float kSwordForceFactor = 0.3f;
  // Seconds from a death to the removal of the body.
  static constexpr float kCorpseLifetime = 10.0f;
  static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

  static void RegisterType(engine::ComponentRegistry& registry);

  // Writes `_triggerDistance`.
  void TriggerDistance(float distance) { _triggerDistance = distance; }
  // The target of the chase (the hero's scene object).
  void InitPlayerTransform(engine::GameObject* playerTransform);
  void InitPlayerTransform(engine::Transform& playerTransform);
  void SetSpeed(float newSpeed) { speed = newSpeed; }

  // Killed by a weapon or a kill zone; a second call changes nothing.
  void Death(const engine::Vec3& hitNormal);
  // Collapsed at the end of a level: no feedback, combo, coins, kill count or removal.
  void FinishDeath(const engine::Vec3& hitNormal);
  // Given up on in a finish fight (it can no longer reach the hero nor be reached): it counts as dead
  // from now on, so a later hit changes nothing, and collapses as at a level end, without feedback,
  // combo, coins or a kill report (the level controller counts it); removed as a dead body is.
  void WriteOff();
  // One blink, for each piece of an enemy that a sword has cut.
  void PartBlink();
  // One blink for `piece`, a piece a cut made of this enemy or of a part of it: the enemy and the piece
  // flash and grey together. A cut of the whole body takes the enemy's own object away at the end of
  // the frame; the blink then lives on the piece (which outlasts it) and colours the piece.
  void PartBlink(engine::GameObject& piece);
  // The level-end handler: on a loss the enemy stops and dances.
  void GameEnd(bool isWin);
  // The blink routine, not yet started: flash, back to the start colour, then grey.
  engine::Routine Blink();

  bool IsDead() const { return _isDead; }
  bool IsAlive() const { return _isAlive; }
  engine::GameObject* PlayerTransform() const { return _playerTransform.Get(); }
  const engine::Color& StartColor() const { return _startColor; }
  float TriggerDistanceValue() const { return _triggerDistance; }

  void Start() override;
  void FixedUpdate() override;
  const char* TypeName() const override { return "EnemyBrain"; }

 private:
  void CalculateDistance();
  void Attack();
  void StartBlink();
  std::vector<engine::Ref<engine::Renderer>> Renderers() const;
  // Flash, back to `start`, then grey; it holds what it colours, so it may outlive the enemy.
  static engine::Routine BlinkRoutine(std::vector<engine::Ref<engine::Renderer>> renderers, engine::Color flash,
                                      engine::Color start);
  void Push(const engine::Vec3& hitNormal, float factor);
  bool _isDead = false;
  engine::Ref<engine::GameObject> _playerTransform;
  bool _isAlive = true;
  engine::Ref<FeedbackPlayer> _feedback;
  engine::Color _startColor = engine::Color::White();
  // The renderers below the enemy, taken on the first frame: they stay the enemy's limbs even after a
  // cut has moved them onto the pieces.
  std::vector<engine::Ref<engine::Renderer>> _limbRenderers;
};
