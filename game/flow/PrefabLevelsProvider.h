/*
 * Keeps a list of level templates and a reference to the level object made from one of them,
 * offered through ILevelProvider. The length of the list is the count LevelsController wraps by,
 * so the number it passes is a position in the list.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/flow/ILevelProvider.h"

// One template per level, instantiated in place of the previous level's object.
class PrefabLevelsProvider : public engine::Component, public ILevelProvider {
 public:
  std::vector<engine::TemplatePtr> levels;  // content: one template per level

  engine::Event<> OnLevelLoaded;

  engine::Event<>& LevelLoadedEvent() override { return OnLevelLoaded; }
  int LevelsCount() const override { return static_cast<int>(levels.size()); }
  void LoadLevel(int number) override;
  void Reload() override;

  // Gives nullptr before the first load and after a failed one.
  engine::GameObject* CurrentLevel() const { return currentLevel.Get(); }
  int CurrentLevelIndex() const { return currentLevelIndex; }

  const char* TypeName() const override { return "PrefabLevelsProvider"; }

 private:
  void Load(int number);

  engine::Ref<engine::GameObject> currentLevel;
  // The number last asked for, kept even when its load failed. Reload before any LoadLevel
  // therefore tries template 0.
  int currentLevelIndex = 0;
};
