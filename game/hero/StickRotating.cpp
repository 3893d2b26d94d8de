#include "game/hero/StickRotating.h"

#include "engine/core/Engine.h"

void StickRotating::Update() {
  engine::GameObject* node = _parent.Get();
  if (!node) return;
  const float degrees = _rotatingSpeed * engine().Time().deltaTime();
  // About the world up axis through the node's own position: only the rotation changes.
  const engine::Quat spin = glm::angleAxis(glm::radians(degrees), engine::kUp);
  node->transform().Rotation(glm::normalize(spin * node->transform().Rotation()));
}
