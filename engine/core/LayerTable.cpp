/*
 * Answers layer queries from a name array, a tag list and a collision matrix with one 32-bit row
 * per layer. Layer numbers outside the table never index it: reads give an empty name, false or a
 * zero mask, and writes do nothing.
 */
#include "engine/core/LayerTable.h"

#include <algorithm>

namespace engine {

LayerTable::LayerTable() {
  matrix_.fill(0xFFFFFFFFu);  // everything collides until the table says otherwise
  names_[0] = "Default";
  tags_ = {"Untagged"};
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return names_[static_cast<size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  names_[static_cast<size_t>(layer)] = std::move(name);
}

std::uint32_t LayerTable::GetMask(const std::vector<std::string>& names) const {
  std::uint32_t mask = 0;
  for (auto& n : names) {
    const int l = NameToLayer(n);
    // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

bool LayerTable::Collides(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

void LayerTable::SetCollides(int a, int b, bool collide) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
  // Both rows are written, which keeps the matrix symmetric: Collides(a, b) equals Collides(b, a).
  auto set = [&](int x, int y) {
    if (collide) {
      matrix_[static_cast<size_t>(x)] |= 1u << y;
    } else {
      matrix_[static_cast<size_t>(x)] &= ~(1u << y);
    }
  };
  set(a, b);
  set(b, a);
}

std::uint32_t LayerTable::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kCount) return 0;
  return matrix_[static_cast<size_t>(layer)];
}

bool LayerTable::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace engine
