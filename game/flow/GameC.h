#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"

// The game session: starts the stored level one frame after the game's first frame, and is the hub of
// level start, level end and moving on to the next level. The level index always comes from the save
// document (SLS::Data()->Game.Level), counting from 0.
class GameC : public engine::Component {
 public:
  static GameC* Instance() { return instance_.Get(); }

  engine::Event<> OnInitComplite;   // once, one frame after the game's first frame
  engine::Event<int> OnLevelStart;  // every level start, with the level index
  engine::Event<bool> OnLevelEnd;   // every level end; true = the player won

  void LoadLevel();
  void NextLevel();
  void RestartLevel();
  void LevelEnd(bool playerWin);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GameC"; }

 private:
  void Init();
  void UnloadLevel(bool nextLvl);
  static int Level();

  static inline engine::InstanceSlot<GameC> instance_;
  bool levelWasStarted = false;
};
