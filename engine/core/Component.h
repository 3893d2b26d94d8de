#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
  virtual void FixedUpdate() { hooks_ &= ~kFixedUpdateHook; }
  virtual void Update() { hooks_ &= ~kUpdateHook; }
  virtual void LateUpdate() { hooks_ &= ~kLateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) { hooks_ &= ~kCollisionEnterHook; }
  virtual void OnCollisionStay(const Collision&) { hooks_ &= ~kCollisionStayHook; }
  virtual void OnTriggerEnter(Collider&) { hooks_ &= ~kTriggerEnterHook; }
  // False once a contact callback has run as the default, which does nothing: contact reports skip
  // such a component from then on.
  bool HearsCollisionEnter() const { return hooks_ & kCollisionEnterHook; }
  bool HearsCollisionStay() const { return hooks_ & kCollisionStayHook; }
  bool HearsTriggerEnter() const { return hooks_ & kTriggerEnterHook; }

  // The type name used by content and debug views; set by the component registry.
  virtual const char* TypeName() const { return "Component"; }

 private:
  friend class Engine;
  friend class GameObject;

  const std::vector<std::unique_ptr<Component>>& Siblings() const;

  static constexpr std::uint8_t kUpdateHook = 1;
  static constexpr std::uint8_t kFixedUpdateHook = 2;
  static constexpr std::uint8_t kLateUpdateHook = 4;
  static constexpr std::uint8_t kCollisionEnterHook = 8;
  static constexpr std::uint8_t kCollisionStayHook = 16;
  static constexpr std::uint8_t kTriggerEnterHook = 32;

  GameObject* gameObject_ = nullptr;  // the owner; a component never outlives it
  std::uint8_t hooks_ =
      kUpdateHook | kFixedUpdateHook | kLateUpdateHook | kCollisionEnterHook | kCollisionStayHook | kTriggerEnterHook;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool inStartQueue_ = false;
  bool tornDown_ = false;  // destroy hooks have run
};

}  // namespace engine
