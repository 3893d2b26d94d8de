#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace frontend {

// One corner of a triangle as the lit shader takes it: position, normal and a colour that the
// material colour multiplies (white for a mesh drawn all in its material colour).
struct MeshVertex {
  engine::Vec3 position{0.0f};
  engine::Vec3 normal{0.0f, 1.0f, 0.0f};
  engine::Vec4 color{1.0f};
};

// A triangle mesh on the CPU, before it goes to the GPU.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  bool Empty() const { return indices.empty(); }
  // Adds `other`, each vertex moved by `transform` (normals turned with it) and tinted by `tint`.
  void Append(const MeshData& other, const engine::Mat4& transform, const engine::Vec4& tint = engine::Vec4(1.0f));
};

}  // namespace frontend
