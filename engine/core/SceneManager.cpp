/*
 * Keeps the list of loaded scenes and the active one, and loads and unloads scenes at once or
 * through a queue. LoadScene works within the call, while LoadSceneAsync and UnloadSceneAsync
 * append to pending_, which Advance works through in order once a later frame has come. Both paths
 * meet in Build and Unload, which update loaded_ and active_ and raise the scene events. Records
 * hold no objects; RootObjects finds a scene's roots by filtering the engine's objects.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(&engine) {
  // Objects made before any scene is loaded live in an untitled scene, which a single load replaces.
  loaded_.push_back(Record{Scene{nextHandle_++}, "Untitled", -1});
  active_ = loaded_.back().handle;
  // Held outside loaded_, so a single load does not unload it and IsLoaded denies it: it can take
  // objects, but SetActiveScene and UnloadSceneAsync refuse it.
  kept_ = Record{Scene{nextHandle_++}, "KeptAcrossLoads", -1};
}

const SceneManager::Record* SceneManager::Find(Scene scene) const {
  for (auto& r : loaded_) {
    if (r.handle == scene) return &r;
  }
  if (scene == kept_.handle) return &kept_;
  return nullptr;
}

Scene SceneManager::GetSceneAt(int pos) const {
  if (pos < 0 || pos >= LoadedCount()) return {};
  return loaded_[static_cast<size_t>(pos)].handle;
}

Scene SceneManager::GetSceneByBuildIndex(int listPosition) const {
  // If one list entry was loaded twice, the earlier load still present wins.
  for (auto& r : loaded_) {
    if (r.buildIndex == listPosition) return r.handle;
  }
  return {};
}

bool SceneManager::IsLoaded(Scene scene) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const Record& r) { return r.handle == scene; });
}

std::string SceneManager::Name(Scene scene) const {
  const Record* r = Find(scene);
  return r ? r->name : std::string();
}

int SceneManager::BuildIndex(Scene scene) const {
  const Record* r = Find(scene);
  return r ? r->buildIndex : -1;
}

bool SceneManager::SetActiveScene(Scene scene) {
  if (!IsLoaded(scene)) return false;
  active_ = scene;
  return true;
}

std::vector<GameObject*> SceneManager::RootObjects(Scene scene) const {
  std::vector<GameObject*> out;
  engine_->ForEachObject([&](GameObject& go) {
    if (go.Scene() == scene && !go.transform().Parent() && !go.IsDestroyed()) out.push_back(&go);
  });
  return out;
}

bool SceneManager::MoveToScene(GameObject& object, Scene scene) {
  // A child is refused, as moving it alone would leave it in a different scene than its parent.
  if (object.transform().Parent() || !Find(scene)) return false;
  object.SetSceneRecursive(scene);
  return true;
}

void SceneManager::KeepAcrossLoads(GameObject& object) {
  // The whole tree moves, parents and siblings included, whichever member is passed in.
  GameObject& root = object.transform().Root().gameObject();
  root.SetSceneRecursive(kept_.handle);
}

AsyncOperation SceneManager::LoadSceneAsync(int listPosition, LoadSceneMode mode) {
  if (listPosition < 0 || listPosition >= SceneCountInList()) {
    Log::Error("cannot load scene " + std::to_string(listPosition) + ": the scene list has " +
               std::to_string(SceneCountInList()) + " entries");
    return AsyncOperation::Failed("no such scene");
  }
  Pending p;
  p.load = true;
  p.listPosition = listPosition;
  p.mode = mode;
  p.op = AsyncOperation::Make();
  p.requestFrame = engine_->Time().frameCount;
  pending_.push_back(p);
  return p.op;
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene scene) {
  if (!IsLoaded(scene)) {
    Log::Error("cannot unload a scene that is not loaded");
    return AsyncOperation::Failed("scene not loaded");
  }
  Pending p;
  p.load = false;
  p.scene = scene;
  p.op = AsyncOperation::Make();
  p.requestFrame = engine_->Time().frameCount;
  pending_.push_back(p);
  return p.op;
}

bool SceneManager::LoadScene(int listPosition, LoadSceneMode mode) {
  if (listPosition < 0 || listPosition >= SceneCountInList()) {
    Log::Error("cannot load scene " + std::to_string(listPosition) + ": the scene list has " +
               std::to_string(SceneCountInList()) + " entries");
    return false;
  }
  if (mode == LoadSceneMode::Single) {
    // Walks a copy, because Unload erases from loaded_.
    const auto scenes = loaded_;
    for (auto& r : scenes) Unload(r.handle);
  }
  Scene made;
  return Build(listPosition, made);
}

bool SceneManager::Build(int listPosition, Scene& out) {
  const SceneEntry& entry = list_[static_cast<size_t>(listPosition)];
  loaded_.push_back(Record{Scene{nextHandle_++}, entry.name, listPosition});
  const Scene scene = loaded_.back().handle;
  const Scene previousActive = active_;
  active_ = scene;
  bool ok = true;
  {
    // The batch ends at the closing brace, with the new scene still active and before
    // OnSceneLoaded is raised.
    Engine::AwakeBatch batch(*engine_);
    // An entry without a build function gives an empty scene, which counts as success.
    ok = entry.build ? entry.build(*engine_) : true;
  }
  // After an additive load the earlier active scene gets its place back; a single load has
  // unloaded it, so the new scene stays active.
  active_ = IsLoaded(previousActive) ? previousActive : scene;
  if (!ok) {
    Log::Error("scene '" + entry.name + "' could not be built");
    Unload(scene);
    return false;
  }
  out = scene;
  OnSceneLoaded.Invoke(scene);
  return true;
}

void SceneManager::Unload(Scene scene) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Record& r) { return r.handle == scene; });
  if (it == loaded_.end()) return;
  for (GameObject* root : RootObjects(scene)) engine_->Destroy(*root);
  loaded_.erase(it);
  // Settled before the event, so listeners find the scene gone and, if it was active, the oldest
  // remaining one in its place, or an empty handle if none is left.
  if (active_ == scene) active_ = loaded_.empty() ? Scene{} : loaded_.front().handle;
  OnSceneUnloaded.Invoke(scene);
}

void SceneManager::Advance() {
  const std::uint64_t frame = engine_->Time().frameCount;
  // Work asked for in this frame waits for a later one; each operation keeps its place in line.
  size_t i = 0;
  // With requests from frames 4, 4 and 5, a call in frame 5 runs the first two and stops at the
  // third.
  while (i < pending_.size() && pending_[i].requestFrame < frame) {
    // Copied because listeners called below may queue more work and make pending_ reallocate.
    Pending p = pending_[i];
    if (p.load) {
      if (p.mode == LoadSceneMode::Single) {
        const auto scenes = loaded_;
        for (auto& r : scenes) Unload(r.handle);
      }
      Scene made;
      const bool ok = Build(p.listPosition, made);
      p.op.Finish(ok, ok ? std::string() : "scene could not be built");
    } else {
      Unload(p.scene);
      // Succeeds even if an earlier request already unloaded the scene, since Unload ignores
      // handles it does not find.
      p.op.Finish(true);
    }
    ++i;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
  // Without a loaded scene, new objects still need a home.
  if (loaded_.empty()) {
    // Reached when the last scene was unloaded, or when a single load failed to build.
    loaded_.push_back(Record{Scene{nextHandle_++}, "Untitled", -1});
    active_ = loaded_.back().handle;
  }
}

}  // namespace engine
