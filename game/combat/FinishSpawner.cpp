/*
 * Spawns a wave of enemies one at a time from a combat routine and collapses them at level end.
 * StartSpawning() starts the routine, which makes each enemy, points its brain at the hero and
 * adds it to `_enemies`; KillAllEnemies() later goes through that list.
 */
#include "game/combat/FinishSpawner.h"

#include <cstdint>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/combat/CombatHud.h"
#include "game/combat/EnemyBrain.h"

void FinishSpawner::Start() {
  CombatHud::SubscribeLevelEnd(*this, [this](bool isWin) { OnLevelEnd(isWin); });
}

void FinishSpawner::OnLevelEnd(bool /*isWin*/) { KillAllEnemies(); }

std::string FinishSpawner::RoutineTag() const { return "EnemySpawning" + std::to_string(gameObject()->InstanceId()); }

void FinishSpawner::StartSpawning(int count, engine::GameObject* playerTransform) {
  // The hero may be stored after the start, because the routine reads `_playerTransform` only
  // after its first wait of at least 0.1 s.
  engine().CombatRoutines().Start(EnemySpawning(count), this, RoutineTag());
  _playerTransform = playerTransform;
}

void FinishSpawner::StartSpawning(int count, engine::Transform& playerTransform) {
  StartSpawning(count, &playerTransform.gameObject());
}

engine::Routine FinishSpawner::EnemySpawning(int count) {
  for (int i = 0; i < count; ++i) {
    // The wait comes before each enemy, the first included, so a wave of 10 takes about 1 to 5 s.
    co_await engine::WaitSeconds{engine().GetRandom().Range(kMinWait, kMaxWait)};
    if (!_enemyPrefab) {
      engine::Log::Error("FinishSpawner has no enemy template to spawn", gameObject());
      co_return;
    }
    const int dx = engine().GetRandom().Range(kMinOffset, kMaxOffsetExclusive);
    const int dz = engine().GetRandom().Range(kMinOffset, kMaxOffsetExclusive);
    const engine::Vec3 at = transform().Position() + engine::Vec3(static_cast<float>(dx), 0.0f, static_cast<float>(dz));
    engine::GameObject& made = engine().Instantiate(*_enemyPrefab, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::SceneManager& scenes = engine().Scenes();
    if (scenes.LoadedCount() > 1) scenes.MoveToScene(made, scenes.GetSceneAt(1));
    EnemyBrain* brain = made.GetComponent<EnemyBrain>();
    if (!brain) {
      engine::Log::Error("FinishSpawner: the enemy template '" + _enemyPrefab->Name() + "' has no EnemyBrain",
                         gameObject());
      engine().Destroy(made);
      co_return;
    }
    // Every finite distance is below infinity, so the chase has no range limit.
    brain->TriggerDistance(std::numeric_limits<float>::infinity());
    brain->InitPlayerTransform(_playerTransform.Get());
    brain->SetSpeed(_speedForEnemy);
    _enemies.emplace_back(brain);
  }
}

void FinishSpawner::KillAllEnemies() {
  // This has to come before the loop: FinishDeath() starts blinks among the same routines, and
  // stopping them afterwards would leave the bodies without their flash and grey.
  engine().CombatRoutines().StopAll();
  for (const engine::Ref<EnemyBrain>& enemy : _enemies) {
    if (EnemyBrain* brain = enemy.Get(); brain && !brain->IsDestroyed()) brain->FinishDeath(engine::kUp);
  }
}

void FinishSpawner::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<FinishSpawner>("FinishSpawner")
                   .Field("_enemyPrefab", &FinishSpawner::_enemyPrefab)
                   .Field("_speedForEnemy", &FinishSpawner::_speedForEnemy, engine::FieldRange{0.0, 100.0}));
}
