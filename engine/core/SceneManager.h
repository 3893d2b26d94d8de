#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Engine;
class GameObject;

// One entry of the scene list. `build` fills the scene being loaded (it is the active scene while
// `build` runs) and answers false, after logging why, when the scene cannot be built.
struct SceneEntry {
  std::string name;
  std::function<bool(Engine&)> build;
};

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

// The scene list and the loaded scenes. Loads and unloads are asynchronous: asked for in one frame,
// carried out in the scene step of a later frame; routines waiting for them resume on the routine
// pass after that.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  void SetSceneList(std::vector<SceneEntry> list) { list_ = std::move(list); }
  const std::vector<SceneEntry>& SceneList() const { return list_; }
  int SceneCountInList() const { return static_cast<int>(list_.size()); }

  AsyncOperation LoadSceneAsync(int listPosition, LoadSceneMode mode = LoadSceneMode::Additive);
  // Loads at once (the game's first scene); false when the position does not exist or the build failed.
  bool LoadScene(int listPosition, LoadSceneMode mode = LoadSceneMode::Single);
  AsyncOperation UnloadSceneAsync(Scene scene);

  int LoadedCount() const { return static_cast<int>(loaded_.size()); }
  Scene GetSceneAt(int loadedPosition) const;
  Scene GetSceneByBuildIndex(int listPosition) const;
  Scene ActiveScene() const { return active_; }
  bool SetActiveScene(Scene scene);
  // The scene that holds objects kept across loads; it is not counted among the loaded scenes.
  Scene KeptScene() const { return kept_.handle; }

  bool IsLoaded(Scene scene) const;
  std::string Name(Scene scene) const;
  int BuildIndex(Scene scene) const;
  std::vector<GameObject*> RootObjects(Scene scene) const;

  // Moves a root object (with its children) into a loaded scene.
  bool MoveToScene(GameObject& object, Scene scene);
  // Keeps a root object and its children across scene loads and unloads.
  void KeepAcrossLoads(GameObject& object);

  Event<Scene> OnSceneLoaded;
  Event<Scene> OnSceneUnloaded;

  // Frame step 9.
  void Advance();

 private:
  struct Record {
    Scene handle;
    std::string name;
    int buildIndex = -1;
  };
  struct Pending {
    bool load = true;
    int listPosition = -1;
    LoadSceneMode mode = LoadSceneMode::Additive;
    Scene scene;
    AsyncOperation op;
    std::uint64_t requestFrame = 0;
  };

  const Record* Find(Scene scene) const;
  bool Build(int listPosition, Scene& out);
  void Unload(Scene scene);

  Engine* engine_;
  std::vector<SceneEntry> list_;
  std::vector<Record> loaded_;
  Record kept_;
  Scene active_;
  std::vector<Pending> pending_;
  int nextHandle_ = 1;
};

}  // namespace engine
