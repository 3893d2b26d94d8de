#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/FieldKind.h"
#include "engine/core/System.h"
#include "engine/core/Template.h"

namespace engine {

class Component;
class Engine;
class FieldResolver;

// Sets one field of a freshly made component, once per instantiation.
using FieldSetter = std::function<void(Component&, InstantiateContext&)>;

// A designer's range for a number field; values outside it are refused by the loader.
struct FieldRange {
  double min = 0.0;
  double max = 0.0;
};

// One content field of a component type.
struct FieldInfo {
  std::string name;  // the name in content files
  FieldKind kind = FieldKind::Bool;
  bool isList = false;
  std::optional<FieldRange> range;
  std::vector<std::pair<std::string, int>> enumValues;  // Enum: the names and their numbers
  std::optional<std::type_index> componentType;         // ComponentRef: the referenced type
  nlohmann::json defaultValue;                          // what construction gives (null for references)
  // Reads a value; answers an empty setter, with resolver.error set, when the value is refused.
  std::function<FieldSetter(const nlohmann::json&, FieldResolver&)> read;
};

// A component type that content can name.
struct ComponentTypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::unique_ptr<Component> (*make)() = nullptr;
  // True when `c` is of this type or derives from it.
  bool (*isA)(const Component& c) = nullptr;
  // A default-constructed instance, never attached to an object: answers isA questions about this type.
  std::shared_ptr<const Component> prototype;
  std::vector<FieldInfo> fields;

  const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
class ComponentType;

// Every component type that content may name, with its fields. The engine keeps one as a system
// (`engine.GetSystem<ComponentRegistry>()`); every folder with components offers a function that adds
// its types, and the game's start-up calls them all before content loads (see engine/content/README.md).
class ComponentRegistry : public System {
 public:
  ComponentRegistry() = default;
  explicit ComponentRegistry(Engine&) {}

  // Adds a type. Adding the same type under the same name again changes nothing; a name or a C++ type
  // that is already taken by another registration, or a name other than the one the type gives itself
  // (its TypeName()), is refused (false, with a logged error).
  bool Add(ComponentTypeInfo info);
  template <class T>
  bool Add(ComponentType<T>& type) {
    return Add(type.Build());
  }
  template <class T>
  bool Add(ComponentType<T>&& type) {
    return Add(type.Build());
  }

  const ComponentTypeInfo* Find(std::string_view name) const;
  const ComponentTypeInfo* Find(std::type_index type) const;
  // The registered name of a component's type, or "" when it is not registered.
  std::string NameOf(const Component& component) const;
  const std::vector<std::unique_ptr<ComponentTypeInfo>>& Types() const { return types_; }

 private:
  std::vector<std::unique_ptr<ComponentTypeInfo>> types_;
};

}  // namespace engine
