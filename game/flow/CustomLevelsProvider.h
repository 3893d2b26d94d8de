#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/ILevelProvider.h"

// For levels whose content is already present: every load only reports that loading finished.
class CustomLevelsProvider : public engine::Component, public ILevelProvider {
 public:
  engine::Event<> OnLevelLoaded;

  engine::Event<>& LevelLoadedEvent() override { return OnLevelLoaded; }
  int LevelsCount() const override { return 0; }
  void LoadLevel(int) override { OnLevelLoaded.Invoke(); }
  void Reload() override { OnLevelLoaded.Invoke(); }

  const char* TypeName() const override { return "CustomLevelsProvider"; }
};
