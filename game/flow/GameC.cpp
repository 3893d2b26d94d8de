#include "game/flow/GameC.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/analytics/AnalyticsHelper.h"
#include "game/save/SLS.h"
#include "game/util/CoroutineTemplate.h"

void GameC::Awake() { instance_.Claim(this); }

void GameC::Start() {
  engine().TargetFrameRate(60);
  OnInitComplite.Add(&AnalyticsHelper::Init);
  CoroutineTemplate::DoAfterNextFrameCoroutine(*this, [this] { Init(); });
}

void GameC::Init() {
  OnInitComplite.Invoke();
  LoadLevel();
}

int GameC::Level() {
  if (SaveLoadData* data = SLS::Data()) return data->Game.Level.Value();
  engine::Log::Error("the game session needs a save system; playing the first level");
  return 0;
}

void GameC::LoadLevel() {
  const int level = Level();
  AnalyticsHelper::StartLevel();
  OnLevelStart.Invoke(level);
  if (!levelWasStarted) {
    levelWasStarted = true;
    if (AmplitudeHelper* amplitude = AmplitudeHelper::Inctance()) amplitude->LevelStarted(Level() + 1);
  }
}

void GameC::NextLevel() {
  levelWasStarted = false;
  UnloadLevel(true);
  LoadLevel();
}

void GameC::RestartLevel() {
  if (AmplitudeHelper* amplitude = AmplitudeHelper::Inctance()) amplitude->LevelRestart(Level() + 1);
  LoadLevel();
}

void GameC::LevelEnd(bool playerWin) {
  AmplitudeHelper* amplitude = AmplitudeHelper::Inctance();
  if (playerWin) {
    AnalyticsHelper::CompleteLevel();
    if (amplitude) amplitude->LevelCompleted(Level() + 1);
  } else {
    AnalyticsHelper::FailLevel();
    if (amplitude) amplitude->LevelFailed(Level() + 1);
  }
  OnLevelEnd.Invoke(playerWin);
}

void GameC::UnloadLevel(bool nextLvl) {
  if (!nextLvl) return;
  SaveLoadData* data = SLS::Data();
  if (!data) {
    engine::Log::Error("cannot advance the level: there is no save system");
    return;
  }
  const int level = data->Game.Level.Value();
  if (level == std::numeric_limits<int>::max()) {
    engine::Log::Warning("the level index is at its largest and stays there");
    return;
  }
  data->Game.Level.Value(level + 1);
}
