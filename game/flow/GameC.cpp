#include "game/flow/GameC.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/analytics/AnalyticsHelper.h"
#include "game/save/SLS.h"
#include "game/save/SaturatingInt.h"
#include "game/save/SaveLoadSystem.h"
#include "game/util/CoroutineTemplate.h"

void GameC::Awake() { _instance.Claim(this); }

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

bool GameC::WinKept() const {
  const SaveLoadData* data = SLS::Data();
  // The console may have stored another level since: then that one is what comes next.
  return _keptWin && data && data->Game.Level.Value() == saturating::Add(*_keptWin, 1);
}

int GameC::PlayedLevel() const { return WinKept() ? *_keptWin : Level(); }

void GameC::LoadLevel() {
  _keptWin.reset();
  const int level = Level();
  AnalyticsHelper::StartLevel();
  OnLevelStart.Invoke(level);
  if (!levelWasStarted) {
    levelWasStarted = true;
    if (AmplitudeHelper* amplitude = AmplitudeHelper::Inctance()) amplitude->LevelStarted(saturating::Add(Level(), 1));
  }
}

void GameC::NextLevel() {
  levelWasStarted = false;
  if (!WinKept()) UnloadLevel(true);
  LoadLevel();
}

void GameC::RestartLevel() {
  // The won level is already behind the player: what follows it is the level to play.
  if (WinKept()) {
    NextLevel();
    return;
  }
  if (AmplitudeHelper* amplitude = AmplitudeHelper::Inctance()) amplitude->LevelRestart(saturating::Add(Level(), 1));
  LoadLevel();
}

void GameC::LevelEnd(bool playerWin) {
  const int shown = saturating::Add(PlayedLevel(), 1);
  // The win is written before anything reports it: a game killed from here on goes on with the next
  // level, never plays the won one again after its completion was counted.
  if (playerWin && !WinKept()) {
    // The progression's completion and counter follow the save: a note ahead of it lets a run killed
    // between those writes be finished by the next one.
    AnalyticsHelper::CompleteLevelAhead();
    KeepWin();
  }
  AmplitudeHelper* amplitude = AmplitudeHelper::Inctance();
  if (playerWin) {
    AnalyticsHelper::CompleteLevel();
    if (amplitude) amplitude->LevelCompleted(shown);
  } else {
    AnalyticsHelper::FailLevel();
    if (amplitude) amplitude->LevelFailed(shown);
  }
  OnLevelEnd.Invoke(playerWin);
}

void GameC::KeepWin() {
  SaveLoadData* data = SLS::Data();
  if (!data) return;
  const int won = data->Game.Level.Value();
  UnloadLevel(true);
  if (data->Game.Level.Value() == won) return;
  _keptWin = won;
  // Inside an open save window the change would wait for the window to close. One write now holds
  // the coins of the level and the next index.
  if (SaveLoadSystem* saves = SaveLoadSystem::Instance(); saves && saves->NeedSave()) saves->SaveData();
}

void GameC::UnloadLevel(bool nextLvl) {
  if (!nextLvl) return;
  SaveLoadData* data = SLS::Data();
  if (!data) {
    engine::Log::Error("cannot advance the level: there is no save system", this);
    return;
  }
  const int level = data->Game.Level.Value();
  if (level == std::numeric_limits<int>::max()) {
    engine::Log::Warning("the level index is at its largest and stays there", this);
    return;
  }
  data->Game.Level.Value(level + 1);
}
