#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Routine;
class RoutineHandle;
struct Collision;
class Collider;

// Behaviour attached to a scene object. Override only the hooks you need; the engine calls them in
// the documented frame order:
//   Awake        once, when the component exists on an active object (after content fields are set)
//   OnEnable     whenever it becomes enabled and its object active
//   Start        once, on the first frame it is enabled and active, before its first Update
//   FixedUpdate  each physics step
//   Update       each frame
//   LateUpdate   each frame, after updates, routines and tweens
//   OnDisable    whenever it stops being enabled and active (also before OnDestroy)
//   OnDestroy    when it is destroyed at the end of the frame
// Contact hooks run after each physics step.
//
// The per-frame and contact hooks a class does not override cost nothing: where the component's type is
// known (`AddComponent<T>`, the component registry, `MakeComponent<T>`) the engine sees at compile time
// which of them the class (or a base between it and Component) overrides, and the frame loop and contact
// reports skip the others. A component handed over already built, of a type unknown there, is called for
// every hook. The defaults do nothing, so an override may call its base's hook freely.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool Enabled() const { return enabled_; }
  void Enabled(bool on);
  // Enabled, object active in its hierarchy, not being destroyed.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroying_; }

  // Routines on this component (see Routine.h). Starting on an inactive host logs a warning and
  // returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Calls `fn` after `seconds` of game time, unless this component is destroyed first.
  void Invoke(float seconds, std::function<void()> fn);
  void CancelInvokes();

  // The first live component of type T on the same object.
  template <class T>
  T* GetComponent() const {
    if (!gameObject_) return nullptr;
    for (auto& c : Siblings()) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  // False when the component's class does not override that contact callback: contact reports skip it.
  bool HearsCollisionEnter() const { return hooks_ & kCollisionEnterHook; }
  bool HearsCollisionStay() const { return hooks_ & kCollisionStayHook; }
  bool HearsTriggerEnter() const { return hooks_ & kTriggerEnterHook; }

  // The type name used by content and debug views; set by the component registry.
  virtual const char* TypeName() const { return "Component"; }

 protected:
  // Called by the engine once, just before Awake. A base class that must act when its component is
  // created, whatever a subclass's Awake does (a singleton base taking its slot), overrides this rather
  // than Awake, so that no subclass has to remember to call the base.
  virtual void BeforeAwake() {}

 private:
  friend class Engine;
  friend class GameObject;
  template <class T, class... A>
  friend std::unique_ptr<T> MakeComponent(A&&... args);

  const std::vector<std::unique_ptr<Component>>& Siblings() const;

  static constexpr std::uint8_t kUpdateHook = 1;
  static constexpr std::uint8_t kFixedUpdateHook = 2;
  static constexpr std::uint8_t kLateUpdateHook = 4;
  static constexpr std::uint8_t kCollisionEnterHook = 8;
  static constexpr std::uint8_t kCollisionStayHook = 16;
  static constexpr std::uint8_t kTriggerEnterHook = 32;
  static constexpr std::uint8_t kFrameHooks = kUpdateHook | kFixedUpdateHook | kLateUpdateHook;
  static constexpr std::uint8_t kAllHooks = kFrameHooks | kCollisionEnterHook | kCollisionStayHook | kTriggerEnterHook;

  template <class T>
  static constexpr std::uint8_t HooksOf();

  GameObject* gameObject_ = nullptr;  // the owner; a component never outlives it
  std::uint8_t hooks_ = kAllHooks;    // the hooks this component's class overrides, as far as known
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool inStartQueue_ = false;
  // Its place among the Starts, given the first time it was awake on an active object (0: not yet). It
  // keeps it while it waits disabled, so that enabling it later does not move its Start behind others.
  std::uint64_t startPlace_ = 0;
  // Its place in the frame hook lists, given when it joins its object; like the Start place it keeps it
  // while it is left out of them (disabled, on an inactive object).
  std::uint64_t hookPlace_ = 0;
  std::uint8_t listed_ = 0;  // the frame hook lists that hold it (kUpdateHook, kFixedUpdateHook, kLateUpdateHook)
  bool tornDown_ = false;    // destroy hooks have run
};

// A class keeps Component's own hook when `&T::Hook` still names it. A hook that T or a base between it and
// Component overrides, or that is not visible from here (declared private), counts as overridden.
namespace hook_detail {
template <class T>
concept KeepsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept KeepsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept KeepsCollisionEnter = std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
template <class T>
concept KeepsCollisionStay = std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
template <class T>
concept KeepsTriggerEnter = std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
}  // namespace hook_detail

template <class T>
constexpr std::uint8_t Component::HooksOf() {
  std::uint8_t hooks = 0;
  if constexpr (!hook_detail::KeepsUpdate<T>) hooks |= kUpdateHook;
  if constexpr (!hook_detail::KeepsFixedUpdate<T>) hooks |= kFixedUpdateHook;
  if constexpr (!hook_detail::KeepsLateUpdate<T>) hooks |= kLateUpdateHook;
  if constexpr (!hook_detail::KeepsCollisionEnter<T>) hooks |= kCollisionEnterHook;
  if constexpr (!hook_detail::KeepsCollisionStay<T>) hooks |= kCollisionStayHook;
  if constexpr (!hook_detail::KeepsTriggerEnter<T>) hooks |= kTriggerEnterHook;
  return hooks;
}

// A new component of type T whose frame and contact hooks are the ones T overrides.
template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto made = std::make_unique<T>(std::forward<A>(args)...);
  static_cast<Component&>(*made).hooks_ = Component::HooksOf<T>();
  return made;
}

}  // namespace engine
