#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "game/flow/FinishFightWatch.h"
#include "game/hero/Weapons.h"

namespace engine {
class VirtualCamera;
}
class EnemyBrain;
class FinishSpawner;

// The controller of one level, placed at the level's start and facing the run. On its first frame it
// spawns the hero and, 5 units ahead of him, the weapon, moves both into the level scene, introduces
// them to each other, to the cameras and to the placed enemies, and dresses them for the level's
// weapon kind. StartPlay shakes the run camera; StartFinish hands over to the high camera, starts the
// finish spawners and counts the deaths still needed for the win.
//
// A spawned enemy that can no longer reach the hero nor be reached (FinishFightWatch: fallen below the
// track, off the ground, or still for 10 s) would keep the fight from ever ending: it is counted as
// dead, without coins or combo since the player did not kill it, and a log line names it.
class LevelController : public engine::Component {
 public:
  // Content.
  std::vector<engine::Ref<EnemyBrain>> _enemies;
  engine::Ref<engine::VirtualCamera> _camera;
  engine::Ref<engine::VirtualCamera> _highCamera;
  float _noiseAplitude = 0.0f;
  std::vector<engine::Ref<FinishSpawner>> _spawners;
  Weapons _weapon = Weapons::SimpleStick;

  // Play has started (not content).
  bool IsGameGoes = false;

  engine::Event<> OnStartPlay;
  engine::Event<> OnStartFinish;

  // The controller of the current level, or nullptr.
  static LevelController* Instance() { return _instance.Get(); }

  Weapons Weapon() const { return _weapon; }
  bool IsFinishFight() const { return _isFinishFight; }

  // The spawned hero and weapon (empty before the first frame and once they are gone).
  engine::GameObject* Player() const { return _player.Get(); }
  engine::GameObject* Stick() const { return _stick.Get(); }
  // Deaths still needed to win the finish fight.
  int FinishEnemyCount() const { return _finishEnemyCount; }

  // The first touch: starts the run.
  void StartPlay();
  // The hero reached the finish.
  void StartFinish();
  // An enemy died; during the finish fight the last awaited death wins the level.
  void EnemyKilled();

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "LevelController"; }

 private:
  engine::Ref<engine::GameObject> _player;
  engine::Ref<engine::GameObject> _stick;
  int _finishEnemyCount = 0;
  bool _isFinishFight = false;
  bool _levelEnded = false;
  FinishFightWatch _watch;

  static inline engine::InstanceSlot<LevelController> _instance;
};
