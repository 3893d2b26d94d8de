/*
 * Moves the weapon by turning finger drags into forces on its body. Awake subscribes to the input,
 * the finish and the level end, and OnDestroy removes the same three handlers. The flag
 * _isDragAvialable decides whether a drag counts: Start sets it and LevelEnded clears it.
 */
#include "game/hero/BallDrag.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/LevelController.h"
#include "game/hero/HeroFlow.h"
#include "game/hero/InputSystem.h"

void BallDrag::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  if (InputSystem* input = InputSystem::Instance()) input->OnDragAction.Add(this, &BallDrag::MovingInputSystem);
  if (LevelController* level = LevelController::Instance()) level->OnStartFinish.Add(this, &BallDrag::AddSpeed);
  if (engine::Event<bool>* levelEnd = hero_flow::OnLevelEnd()) levelEnd->Add(this, &BallDrag::LevelEnded);
}

void BallDrag::Start() {
  transform().Translate(engine::kUp * _distanceToFloor);
  // Drags that arrive earlier are dropped, so the weapon is not pushed before it has its starting
  // height.
  _isDragAvialable = true;
}

void BallDrag::OnDestroy() {
  // Each source is looked up again and checked, since it may be gone by the time the weapon is
  // destroyed.
  if (InputSystem* input = InputSystem::Instance()) input->OnDragAction.Remove(this, &BallDrag::MovingInputSystem);
  if (LevelController* level = LevelController::Instance()) level->OnStartFinish.Remove(this, &BallDrag::AddSpeed);
  if (engine::Event<bool>* levelEnd = hero_flow::OnLevelEnd()) levelEnd->Remove(this, &BallDrag::LevelEnded);
}

void BallDrag::InitRigidbody(engine::Rigidbody* playerRB) { _playerRB = playerRB; }

void BallDrag::MovingInputSystem(engine::Vec2 drag) {
  if (!_isDragAvialable) return;
  engine::Rigidbody* body = _rigidbody.Get();
  if (!body) return;
  // The finger's y drives the z axis: a drag of (10, -4) at a dragSpeedInput of 100 gives the
  // force (1000, 0, -400).
  body->AddRelativeForce(engine::Vec3(drag.x * dragSpeedInput, 0.0f, drag.y * dragSpeedInput),
                         engine::ForceMode::Force);
  // The whoosh grows with the weapon's speed; below the sound's intensity range it stays silent.
  engine().GetSystem<engine::AudioSystem>().Play("swing", glm::length(body->Velocity()));
}

// Changes the field itself, for example from 200 to 300, so every later drag uses the larger
// value.
void BallDrag::AddSpeed() { dragSpeedInput *= 1.5f; }

void BallDrag::LevelEnded(bool) { _isDragAvialable = false; }
