#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Transform;
}  // namespace engine
class EnemyBrain;

// A finish-fight spawner. `StartSpawning` sends out a wave of enemies that chase the hero from any
// distance, one every 0.1 to 0.5 s, around the spawner; at every level end all combat routines stop
// and the spawned enemies still standing collapse.
class FinishSpawner : public engine::Component {
 public:
  // Content.
  engine::TemplatePtr _enemyPrefab;
  float _speedForEnemy = 0.08f;

  static constexpr float kMinWait = 0.1f;
  static constexpr float kMaxWait = 0.5f;
  // Offsets on x and z are whole numbers from -6 up to 5.
  static constexpr int kMinOffset = -6;
  static constexpr int kMaxOffsetExclusive = 6;

  static void RegisterType(engine::ComponentRegistry& registry);

  // Called by the level controller when the finish fight starts.
  void StartSpawning(int count, engine::GameObject* playerTransform);
  void StartSpawning(int count, engine::Transform& playerTransform);
  // The spawning routine for `count` enemies, not yet started.
  engine::Routine EnemySpawning(int count);
  // Stops every combat routine and collapses this spawner's enemies that still exist.
  void KillAllEnemies();

  // Every enemy spawned, in spawn order (destroyed ones read empty).
  const std::vector<engine::Ref<EnemyBrain>>& Enemies() const { return _enemies; }
  // The tag of this spawner's routines: "EnemySpawning{id}".
  std::string RoutineTag() const;

  void Start() override;
  const char* TypeName() const override { return "FinishSpawner"; }

 private:
  void OnLevelEnd(bool isWin);

  engine::Ref<engine::GameObject> _playerTransform;
  std::vector<engine::Ref<EnemyBrain>> _enemies;
};
