#pragma once

#include <gtest/gtest.h>

#include "engine/slicer/ConvexMesh.h"
#include "engine/slicer/Plane.h"

namespace slicer_test {

// A closed, convex solid with outward faces: every vertex lies on or behind every face's plane.
inline ::testing::AssertionResult IsClosedConvexSolid(const engine::ConvexMesh& mesh, float tolerance = 1e-4f) {
  if (!mesh.IsValid()) return ::testing::AssertionFailure() << "mesh is not valid";
  if (!mesh.IsClosed()) return ::testing::AssertionFailure() << "mesh is not closed";
  if (!(mesh.Volume() > 0.0f)) return ::testing::AssertionFailure() << "volume " << mesh.Volume();
  for (size_t f = 0; f < mesh.FaceCount(); ++f) {
    const engine::Vec3 n = mesh.FaceNormal(f);
    if (glm::length(n) < 0.5f) return ::testing::AssertionFailure() << "face " << f << " is degenerate";
    const engine::Vec3 on = mesh.Vertices()[mesh.Face(f)[0]];
    for (const auto& v : mesh.Vertices()) {
      const float d = glm::dot(n, v - on);
      if (d > tolerance) return ::testing::AssertionFailure() << "a vertex is " << d << " outside face " << f;
    }
  }
  return ::testing::AssertionSuccess();
}

// Every vertex on the given side of the plane (+1 positive, -1 negative), within the tolerance.
inline ::testing::AssertionResult LiesOnSide(const engine::ConvexMesh& mesh, const engine::Plane& plane, int side,
                                             float tolerance = 1e-4f) {
  for (const auto& v : mesh.Vertices()) {
    const float d = plane.SignedDistance(v) * static_cast<float>(side);
    if (d < -tolerance) return ::testing::AssertionFailure() << "a vertex is " << -d << " on the wrong side";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace slicer_test
