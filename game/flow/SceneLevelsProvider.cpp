/*
 * Loads levels as scenes in routines that wait for each scene operation, with OnLevelLoaded
 * telling when the level is ready. Loading clears away the scenes after the main one, while
 * Reloading unloads only the current level's scene. Both then continue in LoadCurrent, which takes
 * its position from currentScene, so that must be set first. A failed load is logged and raises no
 * event.
 */
#include "game/flow/SceneLevelsProvider.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// The main scene is not a level, hence one less than the list; an empty list gives 0 instead of
// -1.
int SceneLevelsProvider::LevelsCount() const { return std::max(0, engine().Scenes().SceneCountInList() - 1); }

void SceneLevelsProvider::LoadLevel(int number) { StartRoutine(Loading(number)); }

void SceneLevelsProvider::Reload() { StartRoutine(Reloading()); }

engine::Routine SceneLevelsProvider::Loading(int number) {
  engine::SceneManager& scenes = engine().Scenes();
  while (scenes.LoadedCount() > 1) {
    engine::AsyncOperation unload = scenes.UnloadSceneAsync(scenes.GetSceneAt(1));
    co_await unload;
    if (unload.HasFailed()) break;  // logged by the scene manager; never loop on it
  }
  // Level 0 lives at position 1. The value changes only after the unloading, so CurrentScene()
  // names the earlier level until then.
  currentScene = number + 1;
  co_await LoadCurrent();
}

engine::Routine SceneLevelsProvider::Reloading() {
  if (currentScene <= 0) {
    engine::Log::Warning("nothing to reload: no level has been loaded yet", this);
    co_return;
  }
  engine::SceneManager& scenes = engine().Scenes();
  const engine::Scene loaded = scenes.GetSceneByBuildIndex(currentScene);
  // If the level's scene is not loaded, the reload goes straight to loading it.
  if (loaded.IsValid()) co_await scenes.UnloadSceneAsync(loaded);
  co_await LoadCurrent();
}

engine::Routine SceneLevelsProvider::LoadCurrent() {
  engine::SceneManager& scenes = engine().Scenes();
  // Position 0 is the main scene: a level never loads it again.
  if (currentScene < 1 || currentScene >= scenes.SceneCountInList()) {
    engine::Log::Error("there is no level scene at position " + std::to_string(currentScene) + " of the scene list",
                       this);
    co_return;
  }
  engine::AsyncOperation load = scenes.LoadSceneAsync(currentScene, engine::LoadSceneMode::Additive);
  co_await load;
  if (!load.Succeeded()) {
    engine::Log::Error("level scene " + std::to_string(currentScene) + " could not be loaded", this);
    co_return;
  }
  if (activateNewScene) scenes.SetActiveScene(scenes.GetSceneAt(1));
  // Listeners hear of the level one frame after its scene has loaded.
  co_await engine::NextFrame{};
  OnLevelLoaded.Invoke();
}
