#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"

// The game session: starts the stored level one frame after the game's first frame, and is the hub of
// level start, level end and moving on to the next level. The level index always comes from the save
// document (SLS::Data()->Game.Level), counting from 0.
//
// A won level is kept at once: the level end stores the next index, in the same write as the coins
// the level brought in and before the win is reported anywhere, so a game closed on the win screen
// goes on with the next level. Until the next level starts, PlayedLevel() and the reports still name
// the level that was won, and NextLevel starts the stored index without advancing it again.
class GameC : public engine::Component {
 public:
  static GameC* Instance() { return _instance.Get(); }

  engine::Event<> OnInitComplite;   // once, one frame after the game's first frame
  engine::Event<int> OnLevelStart;  // every level start, with the level index
  engine::Event<bool> OnLevelEnd;   // every level end; true = the player won

  void LoadLevel();
  void NextLevel();
  void RestartLevel();
  void LevelEnd(bool playerWin);
  // The level on the screen: the stored index, or the won one while its successor is already stored
  // (from a win's end until the next level starts). Listeners of OnLevelEnd read the level here.
  int PlayedLevel() const;

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GameC"; }

 private:
  void Init();
  void UnloadLevel(bool nextLvl);
  static int Level();
  bool WinKept() const;
  // Stores the next index after a win and writes the document at once.
  void KeepWin();

  static inline engine::InstanceSlot<GameC> _instance;
  bool levelWasStarted = false;
  std::optional<int> _keptWin;  // the won index whose successor is stored
};
