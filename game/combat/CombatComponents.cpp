/*
 * Passes one registry to the RegisterType of each combat component in turn. A new component type
 * of this folder needs a call here as well as its own RegisterType to be added with the rest.
 */
#include "game/combat/CombatComponents.h"

#include "game/combat/EnemyBrain.h"
#include "game/combat/EnemyKiller.h"
#include "game/combat/EnemyWall.h"
#include "game/combat/FeedbackPlayer.h"
#include "game/combat/FinishSpawner.h"
#include "game/combat/HitParticlesHolder.h"
#include "game/combat/SplashWatch.h"
#include "game/combat/StickChecker.h"

void RegisterCombatComponents(engine::ComponentRegistry& registry) {
  FeedbackPlayer::RegisterType(registry);
  EnemyBrain::RegisterType(registry);
  StickChecker::RegisterType(registry);
  SplashWatch::RegisterType(registry);
  EnemyKiller::RegisterType(registry);
  EnemyWall::RegisterType(registry);
  HitParticlesHolder::RegisterType(registry);
  FinishSpawner::RegisterType(registry);
}
