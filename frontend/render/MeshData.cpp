/*
 * Merges one CPU mesh into another, baking the transform and tint into the copied vertices.
 */
#include "frontend/render/MeshData.h"

namespace frontend {

void MeshData::Append(const MeshData& other, const engine::Mat4& transform, const engine::Vec4& tint) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (const MeshVertex& v : other.vertices) {
    MeshVertex out;
    out.position = engine::Vec3(transform * engine::Vec4(v.position, 1.0f));
    const engine::Vec3 n = normalMatrix * v.normal;
    out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : engine::Vec3(0.0f, 1.0f, 0.0f);
    out.color = v.color * tint;
    vertices.push_back(out);
  }
  // Indices are shifted past the vertices already present: with 24 there, index 2 becomes 26.
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace frontend
