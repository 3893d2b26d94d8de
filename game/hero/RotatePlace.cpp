/*
 * Passes the pad's side to a hero whose body enters, once the layer mask built in Start lets him
 * through.
 */
#include "game/hero/RotatePlace.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/hero/PlayerMove.h"

void RotatePlace::Start() { _playerMask = engine().Layers().GetMask({"Player"}); }

void RotatePlace::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* body = other.gameObject();
  // The mask has one bit per layer: layer 3 is tested as 8.
  if (!body || (_playerMask & (1u << body->Layer())) == 0) return;
  if (PlayerMove* hero = body->GetComponent<PlayerMove>()) hero->Rotate(_rotateSide);
}
