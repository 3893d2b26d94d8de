/*
 * Checks how the points for a piece's collision shape are picked from its vertices. A small set
 * comes back unchanged, while a large one is thinned to at most kMaxCollisionPoints without
 * changing its extent along the axes. The large set is a barrel shape made by Lathe.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/slicer/SlicePieces.h"

using engine::SlicePieces;
using engine::Vec3;

namespace {

// Rings of a lathe round the y axis, as round bodies are cut from: dozens of vertices.
std::vector<Vec3> Lathe(int rings, int segments, float radius, float height) {
  // Needs at least two rings, because the height of each is found by dividing by rings - 1.
  std::vector<Vec3> out;
  for (int r = 0; r < rings; ++r) {
    const float y = height * (static_cast<float>(r) / static_cast<float>(rings - 1) - 0.5f);
    // Full radius at the middle, shrinking to sqrt(0.75), about 0.87 of it, at both ends, where |y
    // / height| is 0.5.
    const float ringRadius = radius * std::sqrt(1.0f - 0.5f * std::abs(y / height));
    for (int s = 0; s < segments; ++s) {
      const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
      // Shifts the axis away from the origin, so the extents to either side of zero differ.
      out.emplace_back(ringRadius * std::cos(a) + 0.3f, y, ringRadius * std::sin(a) - 0.2f);
    }
  }
  return out;
}

TEST(SlicePiecesCollisionPoints, FewVerticesAreKeptAsTheyAre) {
  const std::vector<Vec3> box{{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                              {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
  EXPECT_EQ(SlicePieces::CollisionPoints(box), box);
  EXPECT_TRUE(SlicePieces::CollisionPoints({}).empty());
}

TEST(SlicePiecesCollisionPoints, ManyVerticesGiveFewerOfThemWithTheSameExtent) {
  // 5 rings of 12 make 60 vertices.
  const std::vector<Vec3> mesh = Lathe(5, 12, 0.5f, 1.6f);
  const std::vector<Vec3> points = SlicePieces::CollisionPoints(mesh);
  EXPECT_LE(points.size(), SlicePieces::kMaxCollisionPoints);
  EXPECT_GE(points.size(), 6u);
  // Compared exactly: each point has to be a vertex of the mesh, not an average or a rounded copy.
  for (const Vec3& p : points) EXPECT_NE(std::find(mesh.begin(), mesh.end(), p), mesh.end());
  // The farthest point each way along every axis is among them: the box round them is the mesh's.
  for (int axis = 0; axis < 3; ++axis) {
    const auto less = [axis](const Vec3& a, const Vec3& b) { return a[axis] < b[axis]; };
    EXPECT_EQ((*std::min_element(points.begin(), points.end(), less))[axis],
              (*std::min_element(mesh.begin(), mesh.end(), less))[axis]);
    EXPECT_EQ((*std::max_element(points.begin(), points.end(), less))[axis],
              (*std::max_element(mesh.begin(), mesh.end(), less))[axis]);
  }
}

}  // namespace
