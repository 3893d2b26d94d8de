/*
 * Swaps the current level object for a new instance of the chosen template. LoadLevel remembers
 * the number, Reload uses it again, and both work through Load.
 */
#include "game/flow/PrefabLevelsProvider.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void PrefabLevelsProvider::LoadLevel(int number) {
  currentLevelIndex = number;
  Load(number);
}

void PrefabLevelsProvider::Reload() { Load(currentLevelIndex); }

void PrefabLevelsProvider::Load(int number) {
  if (engine::GameObject* previous = currentLevel.Get()) engine().Destroy(*previous);
  currentLevel.Reset();
  // The previous level is already being removed at this point, so a bad number or an empty
  // template leaves no current level and raises no event.
  if (number < 0 || number >= LevelsCount() || !levels[static_cast<size_t>(number)]) {
    engine::Log::Error("there is no level template " + std::to_string(number) + " (the provider has " +
                           std::to_string(LevelsCount()) + ")",
                       this);
    return;
  }
  currentLevel = &engine().Instantiate(*levels[static_cast<size_t>(number)]);
  OnLevelLoaded.Invoke();
}
