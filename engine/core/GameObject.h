#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// A scene object: name, active flag, layer, tag, placement and the components it owns.
// Made by Engine::CreateObject or Engine::Instantiate; gone by Engine::Destroy.
class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void Name(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void Layer(int layer);
  const std::string& Tag() const { return tag_; }
  void Tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !destroying_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroying_; }

  engine::Scene Scene() const { return scene_; }
  // A number that tells this object apart from every other object made by the same engine; it never
  // changes and is never reused.
  int InstanceId() const { return instanceId_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = MakeComponent<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Adds an already built component. Its type is not known here, so the frame loop calls every hook of
  // it; make it with MakeComponent<T> to keep the hooks it does not override free.
  Component& AddComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    Attach(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    // Counted first, so that the list is made once at its size.
    size_t count = 0;
    VisitInChildren<T>(includeInactive, [&count](T*) { ++count; });
    std::vector<T*> out;
    out.reserve(count);
    VisitInChildren<T>(includeInactive, [&out](T* t) { out.push_back(t); });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      if (T* c = t->gameObject().template GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Grows whenever a component joins this object or starts being destroyed: a component that looks up
  // a sibling may keep what it found for as long as this stays the same.
  unsigned ComponentsVersion() const { return componentsVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneManager;

  template <class T, class F>
  void VisitInChildren(bool includeInactive, const F& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_) {
      if (c->destroying_) continue;
      if (auto* t = ComponentCast<T>(c.get())) visit(t);
    }
    for (Transform* child : transform_.Children())
      child->gameObject().template VisitInChildren<T>(includeInactive, visit);
  }

  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  void RefreshActive();
  void SetSceneRecursive(engine::Scene scene);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  unsigned componentsVersion_ = 0;
  size_t index_ = 0;  // slot in the engine's object list
  int instanceId_ = 0;
  engine::Scene scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
