/*
 * Update turns the hand-to-target distance into a particle lifetime, after SetTarget has opened
 * the gate and Start has looked up the effect on the same object.
 */
#include "game/hero/ForceParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void ForceParticles::SetTarget(engine::Transform* target) {
  _target = target ? &target->gameObject() : nullptr;
  _isDrawingAvialable = true;
}

void ForceParticles::Start() { _lights = GetComponent<engine::ParticleSystem>(); }

void ForceParticles::Update() {
  if (!_isDrawingAvialable) return;
  engine::GameObject* target = _target.Get();
  engine::GameObject* hand = _handTransform.Get();
  if (!target || !hand) return;
  engine::Transform& node = transform();
  const engine::Vec3 targetPosition = target->transform().Position();
  // Aim from where the stream stood before this frame's move, then move it onto the hand.
  if (glm::length(targetPosition - node.Position()) > 1e-6f) node.LookAt(targetPosition);
  node.Position(hand->transform().Position());
  const engine::Vec3 offset = node.Position() - targetPosition;
  const float distanceSquared = glm::dot(offset, offset);
  // The clamp bounds the result: a squared distance of 9 or less gives 0.1^0.65, about 0.22, 90
  // gives 1, and 450 or more gives about 2.85. It therefore stays above the fixed lower bound of
  // 0.1 used below.
  _scaleLifetameValue = std::pow(std::clamp(distanceSquared / 90.0f, 0.1f, 5.0f), 0.65f);
  if (engine::ParticleSystem* effect = _lights.Get()) {
    effect->Main().startLifetime = engine::ParticleRange::Between(0.1f, _scaleLifetameValue);
  }
}
