/*
 * Start finds the ragdoll among the hand's parents; Update then copies the hand's position to the
 * particles until that ragdoll takes over, and from there on does nothing.
 */
#include "game/hero/PulsePosition.h"

#include "engine/physics/Ragdoll.h"
#include "engine/render/ParticleSystem.h"

void PulsePosition::Start() {
  if (engine::GameObject* hand = _handTransform.Get()) _ragdoll = hand->GetComponentInParent<engine::Ragdoll>();
}

void PulsePosition::Update() {
  if (_stopped) return;
  engine::GameObject* particles = _particlesTransform.Get();
  engine::GameObject* hand = _handTransform.Get();
  if (!particles || !hand) return;
  // Without a ragdoll this test stays false and the effect goes on following the hand.
  if (const engine::Ragdoll* body = _ragdoll.Get(); body && body->HasTakenOver()) {
    StopParticles();
    return;
  }
  particles->transform().Position(hand->transform().Position());
}

void PulsePosition::StopParticles() {
  _stopped = true;
  if (engine::GameObject* particles = _particlesTransform.Get()) {
    for (engine::ParticleSystem* effect : particles->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      effect->Stop();
    }
  }
}
