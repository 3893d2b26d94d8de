#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;
class InstantiateContext;

// How one component of a template is made: `create` adds it to the new object, `configure` sets its
// fields once the whole copy exists (so references can point anywhere inside the copy). Awake runs
// after every component of the copy is configured.
struct ComponentRecipe {
  std::string type;
  std::function<Component&(GameObject&)> create;
  std::function<void(Component&, InstantiateContext&)> configure;
};

// One object of a template tree.
struct TemplateNode {
  std::string name = "GameObject";
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  std::vector<ComponentRecipe> components;
  std::vector<TemplateNode> children;
};

// An object tree held in memory that can be instantiated any number of times. A template is never
// live itself: instantiating builds new objects from it.
class Template {
 public:
  Template() = default;
  explicit Template(std::string name) : name_(std::move(name)) { root_.name = name_; }
  Template(std::string name, TemplateNode root) : name_(std::move(name)), root_(std::move(root)) {}

  const std::string& Name() const { return name_; }
  TemplateNode& Root() { return root_; }
  const TemplateNode& Root() const { return root_; }

 private:
  std::string name_;
  TemplateNode root_;
};

using TemplatePtr = std::shared_ptr<const Template>;

// What a recipe's `configure` sees while a copy is being built: the new object made for any node of
// the template, and the components made for it.
class InstantiateContext {
 public:
  GameObject* ObjectFor(const TemplateNode& node) const;
  Component* ComponentFor(const TemplateNode& node, size_t index) const;
  GameObject* Root() const { return root_; }

 private:
  friend class Engine;
  struct Made {
    const TemplateNode* node = nullptr;
    GameObject* object = nullptr;
    size_t first = 0;  // its components, from components_[first] on
    size_t count = 0;
  };
  const Made* Find(const TemplateNode& node) const;
  // Once every object of the copy is made, before any lookup.
  void Seal();
  // Forgets the copy and keeps the room, for the next one.
  void Clear();

  std::vector<Made> made_;  // by node once sealed
  std::vector<Component*> components_;
  GameObject* root_ = nullptr;
};

}  // namespace engine
