#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/flow/ILevelProvider.h"

// One scene per level, loaded next to the main scene: level i lives at scene-list position i + 1 and,
// once loaded, is the second loaded scene. Every other loaded scene after the main one is unloaded
// before a level loads.
class SceneLevelsProvider : public engine::Component, public ILevelProvider {
 public:
  bool activateNewScene = false;  // content: make each loaded level the active scene

  engine::Event<> OnLevelLoaded;

  engine::Event<>& LevelLoadedEvent() override { return OnLevelLoaded; }
  int LevelsCount() const override;
  void LoadLevel(int number) override;
  void Reload() override;

  // The scene-list position of the current level's scene; -1 before the first load.
  int CurrentScene() const { return currentScene; }

  const char* TypeName() const override { return "SceneLevelsProvider"; }

 private:
  engine::Routine Loading(int number);
  engine::Routine Reloading();
  engine::Routine LoadCurrent();

  int currentScene = -1;
};
