#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/Template.h"

namespace engine {

struct EngineOptions {
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
};

// The host the game runs in. One frame, `Tick(dt)`, always runs in this order:
//   1. clocks advance
//   2. Start of every component made since the last frame whose object is active
//   3. fixed steps (as many as the accumulated time allows, capped): FixedUpdate, the physics step,
//      that step's contacts
//   4. input: the UI event system delivers pointer events
//   5. Update
//   6. routines whose wait is over resume; delayed calls that are due run
//   7. tweens advance
//   8. LateUpdate, then after-frame systems (camera rig, haptics throttle)
//   9. scene loads and unloads advance
//  10. pending destroys run; destroyed objects leave every list
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running the code that asks (inside its frame, or a hook it calls), else the newest engine
  // alive, or nullptr: the engine of free functions and statics that have no engine of their own (Rand(),
  // Log lines without a context object, EngineLocal values such as the singleton slots). It never answers
  // an engine that is gone, whatever order engines are destroyed in. Components use engine(), routines
  // ThisEngine.
  static Engine* Current();

  // While a scope lives, Current() answers `engine` on this thread: for code that calls into one of
  // several live engines from outside its frame (a test holding two engines, a tool).
  class Scope {
   public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* previous_;
  };

  void Tick(float dt);
  void RunFrames(int frames, float dt = 1.0f / 60.0f);
  void RunSeconds(float seconds, float dt = 1.0f / 60.0f);

  const Clock& Time() const { return clock_; }
  void TimeScale(float scale) { clock_.timeScale = scale; }
  void TargetFrameRate(int fps) { clock_.targetFrameRate = fps; }

  // Objects.
  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  GameObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);
  GameObject& Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // Destroys at the end of this frame, or once `delay` seconds of game time have passed.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);
  void DestroyImmediateAll();  // everything, with hooks; used at shutdown and by tests

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
      if (!go || go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (auto& c : go->Components()) {
        if (c->IsDestroyed()) continue;
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_) {
      if (!go || go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  size_t ObjectCount() const;

  // Services.
  SceneManager& Scenes() { return *scenes_; }
  RoutineScheduler& Routines() { return *routines_; }
  RoutineScheduler& CombatRoutines() { return *combatRoutines_; }
  Logger& GetLogger() { return *logger_; }
  const std::shared_ptr<Logger>& LoggerPtr() const { return logger_; }
  Random& GetRandom() { return random_; }
  LayerTable& Layers() { return layers_; }

  template <class T>
  T& GetSystem() {
    if (T* s = FindSystem<T>()) return *s;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    const std::size_t slot = SystemSlot<T>();
    if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = &ref;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const std::size_t slot = SystemSlot<T>();
    return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
  }

  // Raised once when the engine shuts down, before any object is destroyed.
  Event<> OnQuit;
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }

  // While a batch lives, new components wait for their Awake until the batch ends (instantiation and
  // scene builds set every field first).
  class AwakeBatch {
   public:
    explicit AwakeBatch(Engine& e) : e_(e) { ++e_.awakeBatchDepth_; }
    ~AwakeBatch() { e_.EndAwakeBatch(); }
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

   private:
    Engine& e_;
  };

  // Delayed calls (Component::Invoke).
  void Invoke(const Component& owner, float seconds, std::function<void()> fn);
  void CancelInvokes(const Component& owner);

 private:
  friend class GameObject;
  friend class Component;

  struct DelayedCall {
    std::shared_ptr<LifeToken> owner;
    const Component* ownerPtr = nullptr;
    double at = 0.0;
    std::function<void()> fn;
    bool done = false;
  };
  struct TimedDestroy {
    std::shared_ptr<LifeToken> target;
    double at = 0.0;
    bool isObject = true;
  };

  // Where Tick is: each phase follows the one before it, and a frame never starts inside another.
  enum class FramePhase : int {
    Idle,
    Clocks,
    Starts,
    FixedSteps,
    Input,
    Update,
    Routines,
    Tweens,
    LateUpdate,
    Scenes,
    EndOfFrame,
  };
  void EnterPhase(FramePhase next);
  FramePhase phase_ = FramePhase::Idle;

  void Register(Component& c);
  void Activate(Component& c);  // Awake and OnEnable as the object's state allows
  void Deactivate(Component& c);
  void ObjectActiveChanged(GameObject& go, bool active);
  void EndAwakeBatch();
  void MarkDestroying(GameObject& go);
  void RunStarts();
  void QueueStart(Component& c);
  struct HookEntry {
    Component* component = nullptr;  // empty once it has left the list, until the list is compacted
    std::uint64_t place = 0;
  };
  using HookList = std::vector<HookEntry>;
  void SyncHookLists(Component& c);  // in or out of the frame hook lists as its state now is
  static HookList::iterator PlaceOf(HookList& list, std::uint64_t place);
  void ListHook(HookList& list, Component& c);
  void UnlistHook(HookList& list, Component& c);
  void RunHook(HookList& list, void (Component::*hook)());
  void RunDelayedCalls();
  void ProcessDestroys();
  void Teardown(GameObject& go);
  void Teardown(Component& c);
  void CompactLists();
  GameObject& Build(const TemplateNode& node, Transform* parent, InstantiateContext& ctx);

  EngineOptions options_;
  Clock clock_;
  double fixedAccumulator_ = 0.0;
  std::shared_ptr<Logger> logger_;
  Random random_;
  LayerTable layers_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<RoutineScheduler> combatRoutines_;
  std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;  // in the order they were made
  std::vector<System*> systemsBySlot_;  // by SystemSlot<T>(): a lookup is one index, not a search

  // A small number of its own for each system type, handed out on first use.
  static std::size_t NextSystemSlot();
  template <class T>
  static std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
  }

  std::vector<std::unique_ptr<GameObject>> objects_;
  // The components whose Update, FixedUpdate or LateUpdate the frame calls, in the order of their places
  // (`Component::hookPlace_`, the order they joined their objects). Only enabled components of active
  // objects are in them, so that a crowd of disabled or inactive ones costs the frame nothing; one that is
  // enabled again comes back into its old place. A component that leaves a list leaves its entry empty
  // until the list is compacted outside a pass; one that comes back ahead of the entry a pass is on moves
  // the pass along, so it is called from the next pass on, as it would have been had it stayed.
  HookList updateList_;
  HookList fixedList_;
  HookList lateList_;
  std::uint64_t nextHookPlace_ = 1;
  const HookList* hookPass_ = nullptr;  // the list a pass is going through, and the entry it is on
  size_t hookCursor_ = 0;
  // Components waiting for their Start, in the order of their places (`Component::startPlace_`). A
  // component that is disabled, or whose object is inactive, leaves the queue and costs the frame nothing;
  // it comes back into its old place when it is enabled again. An entry whose component has started or
  // left is emptied during the pass and removed after it.
  struct StartEntry {
    Component* component = nullptr;
    std::uint64_t place = 0;
  };
  std::vector<StartEntry> startQueue_;
  std::uint64_t nextStartPlace_ = 1;
  // The entry the Start pass is on; a component put back into the queue ahead of it moves it along.
  static constexpr size_t kNoStartPass = static_cast<size_t>(-1);
  size_t startCursor_ = kNoStartPass;
  std::vector<Component*> awakeBatch_;
  std::vector<Component*> spareAwakeBatch_;
  InstantiateContext spareContext_;  // the room of the last copy's context, for the next one  // the room of the last
                                     // batch, for the next one
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<DelayedCall> delayedCalls_;
  int awakeBatchDepth_ = 0;
  int nextInstanceId_ = 1;
  bool listsDirty_ = false;
  bool shutDown_ = false;

  // The values of the EngineLocal keys (engine/core/EngineLocal.h), by key number; they go after the
  // objects, which may still read them while they are destroyed.
  friend void* engine_local_detail::Find(Engine&, std::size_t);
  friend void* engine_local_detail::Keep(Engine&, std::size_t, void*, void (*)(void*));
  struct LocalValue {
    void* value = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  std::vector<LocalValue> locals_;
  void DestroyLocals();
};

}  // namespace engine
