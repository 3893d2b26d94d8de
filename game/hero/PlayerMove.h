#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/hero/Side.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

// Makes the hero run once play starts: every frame he moves along his facing by `_speed` and carries
// the weapon (a separate, freely swinging body) along by the same displacement. An enemy body touching
// him kills him (a loss during the run, a win once the finish fight began), the finish trigger stops
// him, and a turn pad turns him by a right angle over one second while the weapon rides as his child.
//
// The hero remembers that he died or finished: a second enemy contact or a second finish trigger does
// nothing, so a level end is never reported twice.
class PlayerMove : public engine::Component {
 public:
  // Content.
  float _speed = 0.0f;
  std::vector<engine::Ref<engine::Animator>> _animator;

  // Gives the runner the weapon to carry along; the level controller calls it right after spawning.
  void InitStickTransform(engine::Transform* stickTransform);
  // Starts a right-angle turn; a turn pad calls it.
  void Rotate(Side side);
  // Starts the run (subscribed to the level controller's OnStartPlay).
  void StartRun();
  // He runs: the run started, and he neither died nor finished.
  bool IsRunning() const { return _isRunAvialable && !_isDead && !_isFinished; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;
  const char* TypeName() const override { return "PlayerMove"; }

 private:
  void ForwardMove();
  void Death();
  void StartFinish();
  void ReleaseStick();

  engine::Ref<engine::Rigidbody> playerRigidbody;
  engine::Ref<engine::GameObject> _stickTransform;
  engine::Vec3 _oldPosition{0.0f};
  std::uint32_t _enemyMask = 0;
  std::uint32_t _finishMask = 0;
  bool _isRunAvialable = false;
  bool _isStickFlyAvialable = false;
  bool _isDead = false;
  bool _isFinished = false;
  bool _subscribed = false;
};
