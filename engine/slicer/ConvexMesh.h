#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A closed convex polyhedron: vertices and polygonal faces. Each face lists vertex indices counter-
// clockwise as seen from outside, so a face's normal (right-hand rule) points out of the solid.
// Storage is flat (one index array plus face offsets) so that cutting allocates little.
//
//   engine::ConvexMesh box = engine::ConvexMesh::Box({0.5f, 0.5f, 0.5f});
//   float v = box.Volume();  // 1
class ConvexMesh {
 public:
  ConvexMesh() = default;

  static ConvexMesh Box(const Vec3& halfExtents, const Vec3& centre = Vec3{0.0f});
  // A right prism along Y with a regular `sides`-gon as its section: sides + 2 faces. Fewer than three
  // sides, or a non-positive size, gives an empty mesh.
  static ConvexMesh Prism(int sides, float radius, float halfHeight);
  // The convex hull of a point cloud (duplicates and interior points dropped, coplanar hull points
  // merged into one face). Meant for collider hulls of a few dozen points: the search is brute force and
  // refuses (answers an empty mesh) more than kMaxHullPoints points or a flat or non-finite cloud.
  static ConvexMesh FromPoints(std::span<const Vec3> points);
  static constexpr size_t kMaxHullPoints = 128;

  std::uint32_t AddVertex(const Vec3& v);
  void AddFace(std::span<const std::uint32_t> indices);
  void AddFace(std::initializer_list<std::uint32_t> indices) {
    AddFace(std::span<const std::uint32_t>(indices.begin(), indices.size()));
  }
  void Clear();
  void Reserve(size_t vertices, size_t faces, size_t indices);

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  size_t FaceCount() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
  std::span<const std::uint32_t> Face(size_t face) const;
  bool Empty() const { return vertices_.empty() || FaceCount() == 0; }

  // At least four vertices and faces, every face with three or more distinct in-range indices, every
  // coordinate finite. Cutting refuses anything else.
  bool IsValid() const;
  // Every edge is shared by exactly two faces, walked in opposite directions.
  bool IsClosed() const;

  // Signed volume (positive for outward faces) and the centre of mass of the solid.
  float Volume() const;
  Vec3 Centroid() const;
  // Centre of the axis-aligned box around the vertices and its half extents.
  Vec3 BoundsCentre() const;
  Vec3 BoundsExtents() const;
  // Outward unit normal of a face (zero for a degenerate face).
  Vec3 FaceNormal(size_t face) const;

  // Every vertex mapped by `m`; the winding is reversed when `m` mirrors, so faces stay outward.
  ConvexMesh Transformed(const Mat4& m) const;

 private:
  // The smallest and largest corner of the axis-aligned box round the vertices (both 0 when empty).
  std::pair<Vec3, Vec3> Bounds() const;
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint32_t> offsets_;  // face i is indices_[offsets_[i] .. offsets_[i + 1])
};

}  // namespace engine
