/*
 * Keeps an object's active flag and scene in step with its ancestors and hands new components to
 * the engine. SetActive and a parent change both lead to RefreshActive, which tells the engine,
 * then walks down the children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first, while the object they point at is still whole.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::Layer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("layer " + std::to_string(layer) + " is outside 0..31; the layer is unchanged", this);
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The back pointer and ownership are settled before Register, so code run from there can already
  // reach the object.
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  engine_->Register(ref);
}

void GameObject::RefreshActive() {
  const Transform* parent = transform_.Parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged result ends the walk: a child switched off itself stays inactive under a
  // reactivated parent.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine_->ObjectActiveChanged(*this, now);
  const auto& children = transform_.Children();
  for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject().RefreshActive();
}

void GameObject::OnParentChanged() {
  RefreshActive();
  // An object left without a parent keeps its scene.
  if (const Transform* parent = transform_.Parent()) {
    if (!(parent->gameObject().scene_ == scene_)) SetSceneRecursive(parent->gameObject().scene_);
  }
}

void GameObject::SetSceneRecursive(engine::Scene scene) {
  scene_ = scene;
  for (Transform* child : transform_.Children()) child->gameObject().SetSceneRecursive(scene);
}

}  // namespace engine
