/*
 * Holds the table of component types and looks them up by name or C++ type with a linear scan. Add
 * checks a new entry against those already held before storing it, so a name and a type each
 * appear once.
 */
#include "engine/content/ComponentRegistry.h"

#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

const FieldInfo* ComponentTypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

bool ComponentRegistry::Add(ComponentTypeInfo info) {
  const ComponentTypeInfo* byName = Find(info.name);
  const ComponentTypeInfo* byType = Find(info.type);
  // Both lookups giving the same entry means a repeat; the first registration stays, even if the
  // new field list differs.
  if (byName && byName == byType) return true;
  if (info.name.empty() || !info.make || !info.isA) {
    Log::Error("component type '" + info.name + "' is incomplete and was not registered");
    return false;
  }
  if (byName) {
    Log::Error("component type name '" + info.name + "' is already registered for another type");
    return false;
  }
  if (byType) {
    Log::Error("component type '" + info.name + "' is already registered as '" + byType->name + "'");
    return false;
  }
  if (info.prototype && info.name != info.prototype->TypeName()) {
    Log::Error("component type '" + info.name + "' names itself '" + info.prototype->TypeName() +
               "' (TypeName()); the two must agree, so it was not registered");
    return false;
  }
  // Held through unique_ptr so that pointers handed out by Find stay valid when the vector grows.
  types_.push_back(std::make_unique<ComponentTypeInfo>(std::move(info)));
  return true;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  for (auto& t : types_) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
  for (auto& t : types_) {
    if (t->type == type) return t.get();
  }
  return nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
  // typeid on a reference gives the object's dynamic type, so a derived class that is not
  // registered gets "" rather than its base's name.
  const ComponentTypeInfo* t = Find(std::type_index(typeid(component)));
  return t ? t->name : std::string();
}

}  // namespace engine
