/*
 * Passes one target on to the listed streams, skipping references that resolve to null.
 */
#include "game/hero/ForceParticlesController.h"

#include "game/hero/ForceParticles.h"

void ForceParticlesController::ActivateParticles(engine::Transform* target) {
  for (const auto& stream : _forceParticles) {
    if (ForceParticles* p = stream.Get()) p->SetTarget(target);
  }
}
