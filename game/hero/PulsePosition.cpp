#include "game/hero/PulsePosition.h"

void PulsePosition::Update() {
  engine::GameObject* particles = _particlesTransform.Get();
  engine::GameObject* hand = _handTransform.Get();
  if (!particles || !hand) return;
  particles->transform().Position(hand->transform().Position());
}
