/*
 * Brings up one level in Start, then runs its finish fight as a countdown. StartFinish sets how
 * many deaths are awaited and starts the watch, EnemyKilled takes them off one by one, and Update
 * feeds it the enemies the watch gives up on. A count of exactly zero ends the level as won. The
 * session's OnLevelEnd sets _levelEnded, which stops the polling of the watch.
 */
#include "game/flow/LevelController.h"

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"
#include "game/flow/GameC.h"
#include "game/hero/BallDrag.h"
#include "game/hero/ForceParticlesController.h"
#include "game/hero/HeroFlow.h"
#include "game/hero/IKController.h"
#include "game/hero/PlayerConfiguration.h"
#include "game/hero/PlayerMove.h"
#include "game/hero/StickConfiguration.h"
#include "game/save/SLS.h"
#include "game/save/SaturatingInt.h"

namespace {
constexpr float kStickAhead = 5.0f;

// Without a save document the level counts as 0, so the finish fight still has a size: 15 enemies
// for each spawner.
int StoredLevel() {
  SaveLoadData* data = SLS::Data();
  return data ? data->Game.Level.Value() : 0;
}

// Index 1 is the level's scene, next to the main scene at 0. Without a second scene the object
// stays where it was spawned.
void MoveIntoLevel(engine::Engine& e, engine::GameObject& go) {
  const engine::Scene level = e.Scenes().GetSceneAt(1);
  if (level.IsValid()) e.Scenes().MoveToScene(go, level);
}

void Watch(engine::VirtualCamera* camera, engine::GameObject* target) {
  if (!camera) return;
  camera->Follow(target);
  camera->LookAt(target);
}
}  // namespace

void LevelController::Awake() { _instance.Claim(this); }

void LevelController::Start() {
  engine::Engine& e = engine();
  const engine::Vec3 origin = transform().Position();
  const engine::Quat facing = transform().Rotation();

  const engine::TemplatePtr playerPrefab = hero_flow::PlayerPrefab();
  const engine::TemplatePtr stickPrefab = hero_flow::StickPrefab();
  // Both templates are checked before either is spawned, so a level never gets a hero without a
  // weapon.
  if (!playerPrefab || !stickPrefab) {
    engine::Log::Error("LevelController: the level loader holds no hero or weapon template", this);
    return;
  }
  engine::GameObject& player = e.Instantiate(*playerPrefab, origin, facing);
  _player = player;
  engine::GameObject& stick = e.Instantiate(*stickPrefab, origin + player.transform().Forward() * kStickAhead, facing);
  _stick = stick;
  // As part of the level scene, hero and weapon go away with it when the next level is loaded.
  MoveIntoLevel(e, player);
  MoveIntoLevel(e, stick);

  // Each introduction is optional: a template without the component skips that step and the others
  // still run.
  if (auto* move = player.GetComponent<PlayerMove>()) move->InitStickTransform(&stick.transform());
  if (auto* ik = player.GetComponent<IKController>()) ik->SetTarget(&stick.transform());
  if (auto* skins = player.GetComponent<PlayerConfiguration>()) skins->SetPlayerModel(_weapon);
  if (auto* streams = player.GetComponent<ForceParticlesController>()) streams->ActivateParticles(&stick.transform());
  if (auto* drag = stick.GetComponent<BallDrag>()) drag->InitRigidbody(player.GetComponent<engine::Rigidbody>());
  if (auto* config = stick.GetComponent<StickConfiguration>()) config->InitStick(_weapon);

  // Both cameras follow the hero from the start, so StartFinish only has to raise a priority.
  Watch(_camera.Get(), &player);
  Watch(_highCamera.Get(), &player);

  for (const auto& enemy : _enemies) {
    if (EnemyBrain* brain = enemy.Get()) brain->InitPlayerTransform(&player);
  }
  // The argument is ignored: a loss stops the watch just as a win does.
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.AddFor(this, [this](bool) { _levelEnded = true; });
}

void LevelController::Update() {
  if (!_isFinishFight || _levelEnded || !_player) return;
  for (const FinishFightWatch::Verdict& verdict : _watch.Look(engine().Time().time)) {
    EnemyBrain* brain = verdict.enemy.Get();
    // An enemy that is gone or already dead leaves the count alone, so one death is not taken off
    // twice.
    if (!brain || brain->IsDead()) continue;
    const engine::Vec3 p = brain->transform().Position();
    char at[96];
    std::snprintf(at, sizeof at, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    engine::Log::Warning("LevelController: " + brain->gameObject()->Name() + " at " + at +
                             " can no longer reach the hero nor be reached (" +
                             FinishFightWatch::Describe(verdict.reason) + "): counted as dead, without coins or combo",
                         this);
    brain->WriteOff();
    EnemyKilled();
    // The last awaited death can end the level inside EnemyKilled; the remaining verdicts must not
    // be handled after that.
    if (_levelEnded) return;
  }
}

void LevelController::StartPlay() {
  // Listeners run before the flag is set, so they still read IsGameGoes as false.
  OnStartPlay.Invoke();
  IsGameGoes = true;
  if (engine::VirtualCamera* camera = _camera.Get()) {
    if (engine::CameraNoise* noise = camera->Noise()) noise->AmplitudeGain(_noiseAplitude);
  }
}

void LevelController::StartFinish() {
  engine().GetSystem<engine::AudioSystem>().Play("finish");
  OnStartFinish.Invoke();
  if (engine::VirtualCamera* high = _highCamera.Get()) high->Priority(11);
  // Each spawner is asked for 3 L + 15 enemies, L read again for each; with S spawners asked, the
  // fight waits for S (L + 5) 3 deaths. Both stop at the int limit for a level index near it.
  // Only the spawners that were asked count: one gone from the level would otherwise leave deaths
  // awaited that never come, and the finish fight could not be won.
  int asked = 0;
  for (const auto& spawner : _spawners) {
    if (FinishSpawner* s = spawner.Get()) {
      s->StartSpawning(saturating::Add(saturating::Mul(3, StoredLevel()), 15), _player.Get());
      ++asked;
    }
  }
  _isFinishFight = true;
  // Matches the enemies asked for above: at level index 2 with 2 spawners, each is asked for 3 * 2
  // + 15 = 21, and 2 * (2 + 5) * 3 = 42 deaths are awaited.
  _finishEnemyCount = saturating::Mul(saturating::Mul(asked, saturating::Add(StoredLevel(), 5)), 3);
  // The watch starts on the same game clock that Update later passes to Look.
  _watch.Begin(engine(), gameObject()->Scene(), _spawners, engine().Time().time);
}

void LevelController::EnemyKilled() {
  // Deaths during the run, before StartFinish, do not count towards the win.
  if (!_isFinishFight) return;
  _finishEnemyCount = saturating::Add(_finishEnemyCount, -1);
  // Testing for equality reports the win once: going from 1 to 0 wins, while a later death takes
  // the count to -1 and does nothing.
  if (_finishEnemyCount == 0) hero_flow::LevelEnd(true);
}
