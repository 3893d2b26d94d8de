/*
 * Both footfall calls go through one spawn routine, which puts a pooled puff at the foot's
 * position.
 */
#include "game/hero/StepsController.h"

#include "engine/core/Engine.h"
#include "engine/render/EffectPool.h"

void StepsController::SpawnStepLeft() { SpawnStep(_leftLeg); }

void StepsController::SpawnStepRight() { SpawnStep(_rightLeg); }

void StepsController::SpawnStep(const engine::Ref<engine::GameObject>& leg) {
  engine::GameObject* foot = leg.Get();
  if (!foot || !_stepParticles) return;
  auto& pool = engine().GetSystem<engine::EffectPool>();
  engine::GameObject& puff = pool.Spawn(*_stepParticles, foot->transform().Position());
  // The delayed return is requested right away, so no puff has to be tracked here.
  pool.Despawn(puff, _despawnTime);
}
