#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// Turns every drag step into a push on the weapon's body: (drag.x, 0, drag.y) x `dragSpeedInput` in the
// weapon's own axes, as a continuous force for the next physics step. From the finish on it pushes 1.5
// times harder. Once the level has ended, drags no longer push.
class BallDrag : public engine::Component {
 public:
  // Content: force per pixel of finger movement (designer range 50 to 500), and the height added to
  // the spawn position (designer range 0 to 3).
  float dragSpeedInput = 0.0f;
  float _distanceToFloor = 0.0f;

  // Holds the hero's body for the weapon; the level controller calls it right after spawning.
  void InitRigidbody(engine::Rigidbody* playerRB);
  // The drag handler (subscribed to InputSystem's OnDragAction).
  void MovingInputSystem(engine::Vec2 drag);
  // The finish boost (subscribed to the level controller's OnStartFinish).
  void AddSpeed();
  // Level end (subscribed to the game controller's OnLevelEnd): drags stop pushing.
  void LevelEnded(bool playerWin);

  engine::Rigidbody* PlayerRigidbody() const { return _playerRB.Get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "BallDrag"; }

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Rigidbody> _playerRB;
  bool _isDragAvialable = false;
};
