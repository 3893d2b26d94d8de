#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/core/Assert.h"

namespace engine {

namespace {

// The engines alive, oldest first; an engine leaves it whenever it is destroyed, in any order.
std::mutex g_liveMutex;
std::vector<Engine*> g_live;
std::atomic<Engine*> g_newest{nullptr};
// The engine whose frame or hook this thread is in (Engine::Scope).
thread_local Engine* t_running = nullptr;

bool IsAlive(const Engine* e) {
  std::lock_guard<std::mutex> lock(g_liveMutex);
  return std::find(g_live.begin(), g_live.end(), e) != g_live.end();
}

}  // namespace

Engine* Engine::Current() { return t_running ? t_running : g_newest.load(std::memory_order_acquire); }

Engine::Scope::Scope(Engine& engine) : previous_(t_running) { t_running = &engine; }

Engine::Scope::~Scope() {
  // Scopes nest on the stack, so the one outside this one is still open. Inside the same engine (a hook
  // in its frame) it is this one's; another engine's is checked, since an engine may destroy another
  // inside its frame.
  if (previous_ == t_running || !previous_ || IsAlive(previous_)) {
    t_running = previous_;
  } else {
    t_running = nullptr;
  }
}

namespace engine_local_detail {

std::size_t NextIndex() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void* Find(Engine& engine, std::size_t index) {
  return index < engine.locals_.size() ? engine.locals_[index].value : nullptr;
}

void* Keep(Engine& engine, std::size_t index, void* value, void (*destroy)(void*)) {
  if (engine.locals_.size() <= index) engine.locals_.resize(index + 1);
  Engine::LocalValue& slot = engine.locals_[index];
  if (slot.value) {
    destroy(value);  // made twice while its first one was being made: the first one stays
    return slot.value;
  }
  slot = Engine::LocalValue{value, destroy};
  return value;
}

Engine* Current() { return Engine::Current(); }

}  // namespace engine_local_detail

Engine::Engine(EngineOptions options) : options_(options), logger_(std::make_shared<Logger>()), random_(options.seed) {
  clock_.fixedDeltaTime = options.fixedDeltaTime;
  {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.push_back(this);
    g_newest.store(this, std::memory_order_release);
  }
  scenes_ = std::make_unique<SceneManager>(*this);
  routines_ = std::make_unique<RoutineScheduler>(*this);
  combatRoutines_ = std::make_unique<RoutineScheduler>(*this);
}

Engine::~Engine() {
  {
    Scope running(*this);  // what the hooks of the going objects and systems ask for is this engine
    Shutdown();
    DestroyImmediateAll();
    routines_.reset();
    combatRoutines_.reset();
    DestroyLocals();
    // Systems go in the order they were made; one that looks another up while it goes finds it only
    // if that one is still there.
    for (size_t i = 0; i < systems_.size(); ++i) {
      std::unique_ptr<System> going = std::move(systems_[i].second);
      std::replace(systemsBySlot_.begin(), systemsBySlot_.end(), going.get(), static_cast<System*>(nullptr));
      going.reset();
    }
    systems_.clear();
    systemsBySlot_.clear();
    DestroyLocals();  // any a system made while it went
  }
  std::lock_guard<std::mutex> lock(g_liveMutex);
  g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
  g_newest.store(g_live.empty() ? nullptr : g_live.back(), std::memory_order_release);
  if (t_running == this) t_running = nullptr;
}

void Engine::DestroyLocals() {
  // A value's destructor may still read another one: each is taken out of the table before it goes.
  for (size_t i = 0; i < locals_.size(); ++i) {
    LocalValue going = std::exchange(locals_[i], LocalValue{});
    if (going.value) going.destroy(going.value);
  }
  locals_.clear();
}

std::size_t Engine::NextSystemSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  Scope running(*this);
  shutDown_ = true;
  OnQuit.Invoke();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Shutdown();
}

// --- objects -----------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *go;
  ref.scene_ = scenes_->ActiveScene();
  // The object's own slot in objects_, through which ProcessDestroys frees it; it must be read
  // before the push_back and renewed whenever the list is compacted.
  ref.index_ = objects_.size();
  ref.instanceId_ = nextInstanceId_++;
  objects_.push_back(std::move(go));
  if (parent) ref.transform_.SetParent(parent, false);
  return ref;
}

GameObject& Engine::Build(const TemplateNode& node, Transform* parent, InstantiateContext& ctx) {
  GameObject& go = CreateObject(node.name, parent);
  go.layer_ = (node.layer >= 0 && node.layer <= 31) ? node.layer : 0;
  go.tag_ = node.tag;
  go.transform_.localPosition_ = node.position;
  go.transform_.localRotation_ = node.rotation;
  go.transform_.localScale_ = node.scale;
  go.transform_.CheckFinite();
  go.transform_.Invalidate();
  if (!node.active) go.SetActive(false);
  go.components_.reserve(node.components.size());
  const size_t first = ctx.components_.size();
  for (const ComponentRecipe& recipe : node.components) {
    ctx.components_.push_back(recipe.create ? &recipe.create(go) : nullptr);
  }
  ctx.made_.push_back(InstantiateContext::Made{&node, &go, first, node.components.size()});
  for (const TemplateNode& child : node.children) Build(child, &go.transform_, ctx);
  return go;
}

GameObject& Engine::Instantiate(const Template& tmpl, Transform* parent) {
  // Holds back every Awake until the copy is finished, so that no component wakes before its
  // fields are set.
  AwakeBatch batch(*this);
  // The room of the last copy's context serves this one; a copy made meanwhile gets fresh room.
  InstantiateContext ctx = std::move(spareContext_);
  ctx.Clear();
  GameObject& root = Build(tmpl.Root(), parent, ctx);
  ctx.root_ = &root;
  ctx.Seal();
  // Second walk over the same template. All objects and components exist by now, so a field may
  // refer to one that comes later in the tree.
  std::function<void(const TemplateNode&)> configure = [&](const TemplateNode& node) {
    for (size_t i = 0; i < node.components.size(); ++i) {
      Component* c = ctx.ComponentFor(node, i);
      if (c && node.components[i].configure) node.components[i].configure(*c, ctx);
    }
    for (const TemplateNode& child : node.children) configure(child);
  };
  configure(tmpl.Root());
  ctx.Clear();
  spareContext_ = std::move(ctx);
  return root;
}

GameObject& Engine::Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation, Transform* parent) {
  // This outer batch outlasts the one in the inner Instantiate, so components wake with the object
  // already at its final position.
  AwakeBatch batch(*this);
  GameObject& root = Instantiate(tmpl, parent);
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::Destroy(GameObject& object, float delay) {
  if (object.destroying_) return;
  if (delay > 0.0f) {
    // Keeps the life record and not a pointer, so that an object freed before the time comes can
    // be recognised. The delay is game time: asked at 10 with a delay of 2, it falls due at the
    // end of the first frame whose clock reaches 12.
    timedDestroys_.push_back(TimedDestroy{object.Life(), clock_.time + delay, true});
    return;
  }
  MarkDestroying(object);
  destroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component, float delay) {
  if (component.destroying_) return;
  if (delay > 0.0f) {
    timedDestroys_.push_back(TimedDestroy{component.Life(), clock_.time + delay, false});
    return;
  }
  component.destroying_ = true;
  ++component.gameObject_->componentsVersion_;
  SyncHookLists(component);
  destroyComponents_.emplace_back(&component);
  listsDirty_ = true;
}

// Flags the whole subtree at once, which hides it from Find and takes it out of the frame passes.
// No hook runs and nothing is freed here; only the top object goes on the pending list, and its
// children follow from it.
void Engine::MarkDestroying(GameObject& go) {
  go.destroying_ = true;
  ++go.componentsVersion_;
  for (auto& c : go.components_) {
    c->destroying_ = true;
    SyncHookLists(*c);
  }
  for (Transform* child : go.transform_.Children()) MarkDestroying(child->gameObject());
  listsDirty_ = true;
}

// The first match in creation order, leaving out inactive objects and those marked for
// destruction. Freed objects leave null slots behind until the list is compacted.
GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& go : objects_) {
    if (go && !go->IsDestroyed() && go->ActiveInHierarchy() && go->tag_ == tag) return go.get();
  }
  return nullptr;
}

GameObject* Engine::Find(std::string_view name) const {
  for (auto& go : objects_) {
    if (go && !go->IsDestroyed() && go->ActiveInHierarchy() && go->name_ == name) return go.get();
  }
  return nullptr;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  // By index, since fn may create objects and so move the vector's storage; objects added that way
  // are visited too. Inactive objects and those being destroyed are passed as well.
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]) fn(*objects_[i]);
  }
}

size_t Engine::ObjectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o != nullptr; }));
}

// --- component lifecycle -----------------------------------------------------------------------

void Engine::Register(Component& c) {
  c.hookPlace_ = nextHookPlace_++;
  // It may enter the hook lists before it has woken; RunHook passes over it until its Start has
  // run.
  SyncHookLists(c);
  if (awakeBatchDepth_ > 0) {
    awakeBatch_.push_back(&c);
  } else {
    Activate(c);
  }
}

void Engine::EndAwakeBatch() {
  // Batches nest, and only the end of the outermost one wakes anything.
  if (--awakeBatchDepth_ > 0) return;
  // A component woken here may start a batch of its own: it gets the spare room, or fresh room when
  // that is taken.
  std::vector<Component*> batch = std::move(awakeBatch_);
  awakeBatch_ = std::move(spareAwakeBatch_);
  awakeBatch_.clear();
  // In the order they registered. One that an earlier Awake marked for destruction is turned away
  // by Activate.
  for (Component* c : batch) Activate(*c);
  batch.clear();
  if (batch.capacity() > spareAwakeBatch_.capacity()) spareAwakeBatch_ = std::move(batch);
}

void Engine::Activate(Component& c) {
  if (c.destroying_ || !c.gameObject_->ActiveInHierarchy()) return;
  Scope running(*this);
  if (awakeBatchDepth_ > 0 && !c.awoken_) return;  // the batch wakes it when it ends
  if (!c.awoken_) {
    c.awoken_ = true;
    c.BeforeAwake();
    c.Awake();
    if (c.destroying_ || !c.gameObject_->ActiveInHierarchy()) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
  if (!c.started_ && !c.inStartQueue_) QueueStart(c);
}

void Engine::QueueStart(Component& c) {
  if (c.startPlace_ == 0) c.startPlace_ = nextStartPlace_++;
  if (!c.enabled_) return;  // it joins the queue when it is enabled
  c.inStartQueue_ = true;
  const StartEntry entry{&c, c.startPlace_};
  // A newly given place is the highest so far, so the usual case is a plain append that keeps the
  // queue sorted.
  if (startQueue_.empty() || startQueue_.back().place < entry.place) {
    startQueue_.push_back(entry);
    return;
  }
  // Back into its old place: ahead of the entry the Start pass is on, it waits for the next frame, as it
  // would have had it stayed in the queue.
  auto at = std::lower_bound(startQueue_.begin(), startQueue_.end(), entry.place,
                             [](const StartEntry& e, std::uint64_t place) { return e.place < place; });
  // Keeps the cursor on the same entry. With places 3, 7, 9 and the cursor on 7 (index 1), place 5
  // goes in at index 1 and the cursor moves to 2, where 7 now is.
  if (startCursor_ != kNoStartPass && static_cast<size_t>(at - startQueue_.begin()) <= startCursor_) ++startCursor_;
  startQueue_.insert(at, entry);
}

// Brings the lists in line with the component's present state. It has to be called after each
// change to enabled_, destroying_ or the object's activity, or a pass would call a hook it should
// not, or miss one.
void Engine::SyncHookLists(Component& c) {
  // Only the hooks its class overrides: the frame loop never sees the others.
  const bool live = c.enabled_ && !c.destroying_ && c.gameObject_ && c.gameObject_->ActiveInHierarchy();
  const std::uint8_t want = live ? static_cast<std::uint8_t>(c.hooks_ & Component::kFrameHooks) : 0;
  if (want == c.listed_) return;
  // Touches just the lists that differ: with want = 5 (update and late) and listed_ = 1 (update),
  // only the late list gains an entry.
  const auto sync = [&](HookList& list, std::uint8_t hook) {
    if ((want & hook) && !(c.listed_ & hook)) ListHook(list, c);
    if (!(want & hook) && (c.listed_ & hook)) UnlistHook(list, c);
  };
  sync(updateList_, Component::kUpdateHook);
  sync(fixedList_, Component::kFixedUpdateHook);
  sync(lateList_, Component::kLateUpdateHook);
  c.listed_ = want;
}

Engine::HookList::iterator Engine::PlaceOf(HookList& list, std::uint64_t place) {
  return std::lower_bound(list.begin(), list.end(), place,
                          [](const HookEntry& e, std::uint64_t p) { return e.place < p; });
}

void Engine::ListHook(HookList& list, Component& c) {
  ENGINE_ASSERT(c.hookPlace_ != 0, "a component joins a hook list before it has a place");
  const HookEntry entry{&c, c.hookPlace_};
  if (list.empty() || list.back().place < entry.place) {
    list.push_back(entry);
    return;
  }
  const auto at = PlaceOf(list, entry.place);
  if (at != list.end() && at->place == entry.place) {
    ENGINE_ASSERT(at->component == nullptr || at->component == &c, "two components hold one place in a hook list");
    ENGINE_ASSERT(at->component == nullptr, "a component is listed twice in a hook list");
    at->component = &c;  // its entry is still there, empty
    return;
  }
  // Back into its old place: ahead of the entry a pass is on, it waits for the next pass.
  if (hookPass_ == &list && static_cast<size_t>(at - list.begin()) <= hookCursor_) ++hookCursor_;
  list.insert(at, entry);
}

void Engine::UnlistHook(HookList& list, Component& c) {
  const auto at = PlaceOf(list, c.hookPlace_);
  ENGINE_ASSERT(at != list.end() && at->component == &c, "a component leaves a hook list it is not in");
  if (at != list.end() && at->component == &c) at->component = nullptr;
  listsDirty_ = true;
}

void Engine::Deactivate(Component& c) {
  Scope running(*this);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Engine::ObjectActiveChanged(GameObject& go, bool active) {
  auto& comps = go.components_;
  for (size_t i = 0; i < comps.size(); ++i) {
    Component& c = *comps[i];
    if (active) {
      Activate(c);
    } else {
      // An object going inactive ends its components' routines in both schedulers. Disabling a
      // single component does not come through here, and delayed calls stay pending in either
      // case.
      routines_->StopHost(&c);
      combatRoutines_->StopHost(&c);
      Deactivate(c);
    }
    SyncHookLists(c);
  }
}

void Engine::Invoke(const Component& owner, float seconds, std::function<void()> fn) {
  // The life record tells whether the owner still exists; the raw pointer serves to match it in
  // CancelInvokes and may be followed only while that record has a target.
  delayedCalls_.push_back(DelayedCall{owner.Life(), &owner, clock_.time + seconds, std::move(fn), false});
}

void Engine::CancelInvokes(const Component& owner) {
  for (auto& d : delayedCalls_) {
    // Marked and not erased, because a delayed call may cancel others while RunDelayedCalls is
    // walking this list.
    if (d.ownerPtr == &owner) d.done = true;
  }
}

// --- the frame ---------------------------------------------------------------------------------

void Engine::RunStarts() {
  // The cursor is a member so that QueueStart can shift it when inserting. The size is read anew
  // each turn, so a Start queued at the back runs in this same pass.
  for (startCursor_ = 0; startCursor_ < startQueue_.size(); ++startCursor_) {
    StartEntry& entry = startQueue_[startCursor_];
    Component* c = entry.component;
    if (!c) continue;
    c->inStartQueue_ = false;
    // Emptied now, because Start may grow the queue and leave this reference dangling.
    entry.component = nullptr;
    // Destroyed, or disabled or inactive since it was queued: it leaves the queue (and comes back when enabled).
    if (c->destroying_ || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();  // may queue more, behind the cursor or ahead of it
  }
  startCursor_ = kNoStartPass;
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                   [](const StartEntry& e) { return e.component == nullptr; }),
                    startQueue_.end());
}

void Engine::RunHook(HookList& list, void (Component::*hook)()) {
  // Every component here is enabled and on an active object; the hook may change that for any of them.
  // A crowd's components lie far apart in memory: each is asked for a few calls ahead of its own.
  constexpr size_t kAhead = 4;
  hookPass_ = &list;
  for (hookCursor_ = 0; hookCursor_ < list.size(); ++hookCursor_) {
    if (hookCursor_ + kAhead < list.size()) {
      if (const Component* next = list[hookCursor_ + kAhead].component) __builtin_prefetch(next);
    }
    Component* c = list[hookCursor_].component;
    if (!c || !c->started_) continue;
    ENGINE_ASSERT(c->listed_ != 0 && c->enabled_ && !c->destroying_ && c->gameObject_->ActiveInHierarchy(),
                  "a hook list holds a component that is disabled, inactive or being destroyed");
    (c->*hook)();
  }
  hookPass_ = nullptr;
}

void Engine::RunDelayedCalls() {
  bool any = false;
  for (size_t i = 0; i < delayedCalls_.size(); ++i) {
    if (delayedCalls_[i].done || delayedCalls_[i].at > clock_.time) continue;
    // Set before the call, so the entry cannot fire twice. A call that it adds with zero seconds
    // is already due and runs in this same pass.
    delayedCalls_[i].done = true;
    any = true;
    // The life record is tested first, since the pointer must not be followed once the owner is
    // freed.
    if (!delayedCalls_[i].owner->target || delayedCalls_[i].ownerPtr->destroying_) continue;
    auto fn = std::move(delayedCalls_[i].fn);  // the call may add more delayed calls
    fn();
  }
  if (any || !delayedCalls_.empty()) {
    delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                       [](const DelayedCall& d) { return d.done || !d.owner->target; }),
                        delayedCalls_.end());
  }
}

void Engine::EnterPhase(FramePhase next) {
  ENGINE_ASSERT(static_cast<int>(next) == static_cast<int>(phase_) + 1 ||
                    (next == FramePhase::Idle && phase_ == FramePhase::EndOfFrame),
                "the frame's phases ran out of their order");
  phase_ = next;
}

void Engine::Tick(float dt) {
  ENGINE_ASSERT(phase_ == FramePhase::Idle, "Tick called inside a frame (from a hook, a routine or a system)");
  Scope running(*this);
  EnterPhase(FramePhase::Clocks);
  if (dt < 0.0f || !(dt == dt)) dt = 0.0f;
  // 1. clocks
  const float scaled = dt * clock_.timeScale;
  ++clock_.frameCount;
  clock_.frameDeltaTime = scaled;
  clock_.time += scaled;
  clock_.smoothDeltaTime =
      clock_.frameCount == 1 ? scaled : clock_.smoothDeltaTime + (scaled - clock_.smoothDeltaTime) * 0.2f;

  // 2. first frames
  EnterPhase(FramePhase::Starts);
  RunStarts();

  // 3. fixed steps
  EnterPhase(FramePhase::FixedSteps);
  const double fixed = clock_.fixedDeltaTime;
  fixedAccumulator_ += scaled;
  const double cap = fixed * options_.maxFixedStepsPerFrame;
  if (fixedAccumulator_ > cap) fixedAccumulator_ = cap;
  while (fixed > 0.0 && fixedAccumulator_ + 1e-9 >= fixed) {
    clock_.inFixedStep = true;
    RunHook(fixedList_, &Component::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(clock_.fixedDeltaTime);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterFixedStep();
    clock_.inFixedStep = false;
    clock_.fixedTime += fixed;
    fixedAccumulator_ -= fixed;
  }

  // 4. input
  EnterPhase(FramePhase::Input);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Input();

  // 5. per frame
  EnterPhase(FramePhase::Update);
  RunHook(updateList_, &Component::Update);

  // 6. routines and delayed calls
  EnterPhase(FramePhase::Routines);
  routines_->Tick();
  combatRoutines_->Tick();
  RunDelayedCalls();

  // 7. tweens
  EnterPhase(FramePhase::Tweens);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Tweens(scaled);

  // 8. after the frame's updates
  EnterPhase(FramePhase::LateUpdate);
  RunHook(lateList_, &Component::LateUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterFrame();

  // 9. scene operations
  EnterPhase(FramePhase::Scenes);
  scenes_->Advance();

  // 10. end of frame
  EnterPhase(FramePhase::EndOfFrame);
  ProcessDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->EndOfFrame();
  if (listsDirty_) CompactLists();
  EnterPhase(FramePhase::Idle);
}

void Engine::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Tick(dt);
}

void Engine::RunSeconds(float seconds, float dt) {
  // Measured in game time, so it needs a positive dt and time scale to finish. With 1 second and
  // dt 0.25 at normal speed it runs four frames; the margin absorbs tiny rounding errors.
  const double end = clock_.time + seconds - 1e-9;
  while (clock_.time < end) Tick(dt);
}

// --- destruction -------------------------------------------------------------------------------

void Engine::Teardown(Component& c) {
  if (c.tornDown_) return;
  Scope running(*this);
  c.tornDown_ = true;
  if (!c.destroying_) ++c.gameObject_->componentsVersion_;
  c.destroying_ = true;
  SyncHookLists(c);
  routines_->StopHost(&c);
  combatRoutines_->StopHost(&c);
  CancelInvokes(c);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
}

void Engine::Teardown(GameObject& go) {
  auto& comps = go.components_;
  for (size_t i = 0; i < comps.size(); ++i) Teardown(*comps[i]);
  const auto& children = go.transform_.Children();
  for (size_t i = 0; i < children.size(); ++i) Teardown(children[i]->gameObject());
}

void Engine::ProcessDestroys() {
  if (!timedDestroys_.empty()) {
    std::vector<TimedDestroy> due;
    for (auto& t : timedDestroys_) {
      // Only entries due by now are taken; Destroy then puts them on the pending lists, which the
      // loop below empties in this same call.
      if (t.at <= clock_.time) due.push_back(t);
    }
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [&](const TimedDestroy& t) { return t.at <= clock_.time; }),
                         timedDestroys_.end());
    for (auto& t : due) {
      if (!t.target->target) continue;
      if (t.isObject) {
        Destroy(*static_cast<GameObject*>(t.target->target));
      } else {
        Destroy(*static_cast<Component*>(t.target->target));
      }
    }
  }

  // Destroy hooks may destroy more; keep going until nothing is pending (bounded, in case of loops).
  for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> components;
    // Swapped out, so that whatever the hooks destroy lands in fresh lists and is handled in the
    // next round.
    objects.swap(destroyObjects_);
    components.swap(destroyComponents_);

    for (auto& r : components) {
      if (Component* c = r.Get()) Teardown(*c);
    }
    for (auto& r : objects) {
      if (GameObject* go = r.Get()) Teardown(*go);
    }

    // Whole subtrees go; anything a destroy hook attached to them meanwhile goes with them.
    // An object listed on its own and again as a child of a listed parent is freed once.
    std::vector<GameObject*> doomed;
    for (auto& r : objects) {
      GameObject* go = r.Get();
      if (!go) continue;
      const size_t first = doomed.size();
      doomed.push_back(go);
      // The list grows while it is walked, level by level: A with children B and C, and D under B,
      // gives A, B, C, D.
      for (size_t i = first; i < doomed.size(); ++i) {
        for (Transform* child : doomed[i]->transform_.children_) doomed.push_back(&child->gameObject());
      }
    }
    // In creation order, so that the hooks run (and bodies leave the simulation) in the same order
    // on every run.
    std::sort(doomed.begin(), doomed.end(),
              [](const GameObject* a, const GameObject* b) { return a->InstanceId() < b->InstanceId(); });
    // Works because the sort has put duplicates next to each other.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (GameObject* g : doomed) {
      // Only what a hook attached meanwhile is still unmarked. For components already torn down,
      // the call below returns at once.
      if (!g->destroying_) MarkDestroying(*g);
      for (size_t i = 0; i < g->components_.size(); ++i) Teardown(*g->components_[i]);
    }
    // Has to come before anything is freed, since it reads destroying_ through the queued
    // pointers.
    CompactLists();

    for (auto& r : components) {
      Component* c = r.Get();
      if (!c || c->gameObject_->destroying_) continue;  // goes with its object
      auto& comps = c->gameObject_->components_;
      auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
      if (it != comps.end()) comps.erase(it);
    }
    for (GameObject* g : doomed) {
      if (Transform* parent = g->transform_.parent_) {
        // Only a surviving parent needs its child list mended; doomed parents lose theirs in the
        // next loop.
        if (!parent->owner_->destroying_) {
          auto& sib = parent->children_;
          sib.erase(std::remove(sib.begin(), sib.end(), &g->transform_), sib.end());
        }
      }
    }
    // All links within the doomed set are cut first, so none of them points to a freed transform
    // while the objects go one by one.
    for (GameObject* g : doomed) {
      g->transform_.children_.clear();
      g->transform_.parent_ = nullptr;
    }
    // The slot stays as null, so the indices of the other objects remain right.
    for (GameObject* g : doomed) objects_[g->index_].reset();
  }
  // Compact the object list now and then, keeping creation order.
  if (objects_.size() > 64 && ObjectCount() < objects_.size() / 2) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
  }
}

void Engine::CompactLists() {
  listsDirty_ = false;
  // Empty entries go; a list a pass is going through keeps them until later.
  auto prune = [this](HookList& list) {
    if (hookPass_ == &list) {
      listsDirty_ = true;
      return;
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const HookEntry& e) { return e.component == nullptr; }),
               list.end());
  };
  prune(updateList_);
  prune(fixedList_);
  prune(lateList_);
  // Only components being destroyed are dropped here; entries emptied during the Start pass are
  // removed by RunStarts itself.
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                   [](const StartEntry& e) { return e.component && e.component->destroying_; }),
                    startQueue_.end());
  awakeBatch_.erase(std::remove_if(awakeBatch_.begin(), awakeBatch_.end(), [](Component* c) { return c->destroying_; }),
                    awakeBatch_.end());
}

void Engine::DestroyImmediateAll() {
  // Destroy hooks may create new objects, so it looks again until no root is left, at most eight
  // times. Children go with their roots.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* go = objects_[i].get();
      if (go && !go->transform_.parent_ && !go->destroying_) {
        Destroy(*go);
        any = true;
      }
    }
    ProcessDestroys();
    if (!any) break;
  }
  // Whatever is still waiting is dropped without being run.
  timedDestroys_.clear();
  delayedCalls_.clear();
}

}  // namespace engine
