#pragma once

#include "engine/core/Event.h"

// Loads the content of one level. A provider is a component on the object of the LevelsController.
class ILevelProvider {
 public:
  virtual ~ILevelProvider() = default;

  // Raised when the requested level is loaded (add and remove subscribers here).
  virtual engine::Event<>& LevelLoadedEvent() = 0;
  // How many levels the provider can load.
  virtual int LevelsCount() const = 0;
  // Loads level `number`, already wrapped by the number of levels.
  virtual void LoadLevel(int number) = 0;
  // Loads the current level again.
  virtual void Reload() = 0;
};
