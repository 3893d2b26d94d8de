/*
 * Maps template nodes to the objects and components made for them, by binary search over a list
 * that Seal sorts by node address, so a lookup before Seal can miss entries.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {
constexpr auto kByNode = [](const auto& made, const TemplateNode* node) {
  return std::less<const TemplateNode*>{}(made.node, node);
};
}  // namespace

const InstantiateContext::Made* InstantiateContext::Find(const TemplateNode& node) const {
  auto it = std::lower_bound(made_.begin(), made_.end(), &node, kByNode);
  // lower_bound may land on a different node's entry, hence the equality test.
  return it == made_.end() || it->node != &node ? nullptr : &*it;
}

GameObject* InstantiateContext::ObjectFor(const TemplateNode& node) const {
  const Made* made = Find(node);
  return made ? made->object : nullptr;
}

Component* InstantiateContext::ComponentFor(const TemplateNode& node, size_t index) const {
  const Made* made = Find(node);
  // With first = 4 and count = 2, index 1 reads components_[5] and index 2 gives null.
  if (!made || index >= made->count) return nullptr;
  return components_[made->first + index];
}

void InstantiateContext::Seal() {
  std::sort(made_.begin(), made_.end(),
            [](const Made& a, const Made& b) { return std::less<const TemplateNode*>{}(a.node, b.node); });
}

void InstantiateContext::Clear() {
  made_.clear();
  components_.clear();
  root_ = nullptr;
}

}  // namespace engine
