#include "engine/core/Template.h"

namespace engine {

GameObject* InstantiateContext::ObjectFor(const TemplateNode& node) const {
  auto it = made_.find(&node);
  return it == made_.end() ? nullptr : it->second.object;
}

Component* InstantiateContext::ComponentFor(const TemplateNode& node, size_t index) const {
  auto it = made_.find(&node);
  if (it == made_.end() || index >= it->second.components.size()) return nullptr;
  return it->second.components[index];
}

}  // namespace engine
