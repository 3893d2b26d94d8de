#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The 32 physics layers: their names, which pairs collide, and the known tags. The engine owns one
// (Engine::Layers()); content fills it from the layer table file, physics reads the collision matrix.
class LayerTable {
 public:
  static constexpr int kCount = 32;

  LayerTable();

  // -1 for a name that is not in the table.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  void SetName(int layer, std::string name);

  // A mask with the bits of the named layers; unknown names add nothing.
  std::uint32_t GetMask(const std::vector<std::string>& names) const;

  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collide);
  std::uint32_t CollisionMask(int layer) const;

  const std::vector<std::string>& Tags() const { return tags_; }
  bool HasTag(std::string_view tag) const;
  void SetTags(std::vector<std::string> tags) { tags_ = std::move(tags); }

 private:
  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> matrix_;
  std::vector<std::string> tags_;
};

}  // namespace engine
