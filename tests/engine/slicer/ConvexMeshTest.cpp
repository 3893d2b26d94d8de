/*
 * Checks how convex meshes are built, judged and transformed. Boxes and prisms come from their
 * measures, hulls from point clouds, and the results go through IsClosedConvexSolid and a
 * comparison of volumes worked out by hand. Bad input is expected to give an empty mesh, while
 * faces added by hand can make a mesh that exists but is invalid or open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MeshChecks.h"
#include "engine/slicer/ConvexMesh.h"

using engine::ConvexMesh;
using engine::Vec3;
using slicer_test::IsClosedConvexSolid;

namespace {

TEST(ConvexMesh, BoxAndPrismAreClosedSolidsOfTheirSize) {
  // The first argument holds half sizes and the second the centre: 2 x 4 x 1 gives the volume of
  // 8.
  const ConvexMesh box = ConvexMesh::Box({1.0f, 2.0f, 0.5f}, {3.0f, 0.0f, -1.0f});
  EXPECT_TRUE(IsClosedConvexSolid(box));
  EXPECT_NEAR(box.Volume(), 8.0f, 1e-5f);
  const Vec3 c = box.Centroid();
  EXPECT_NEAR(c.x, 3.0f, 1e-5f);
  EXPECT_NEAR(c.z, -1.0f, 1e-5f);

  const ConvexMesh prism = ConvexMesh::Prism(62, 1.0f, 0.5f);
  EXPECT_TRUE(IsClosedConvexSolid(prism));
  // 62 sides and two end caps.
  EXPECT_EQ(prism.FaceCount(), 64u);
  // A regular 62-gon is nearly the unit circle.
  EXPECT_NEAR(prism.Volume(), 3.14159f, 0.01f);
}

// A zero or NaN half size, fewer than three sides and a negative radius each give an empty mesh,
// so callers have to check Empty().
TEST(ConvexMesh, BadShapeArgumentsGiveEmptyMeshes) {
  EXPECT_TRUE(ConvexMesh::Box({0.0f, 1.0f, 1.0f}).Empty());
  EXPECT_TRUE(ConvexMesh::Box({std::nanf(""), 1.0f, 1.0f}).Empty());
  EXPECT_TRUE(ConvexMesh::Prism(2, 1.0f, 1.0f).Empty());
  EXPECT_TRUE(ConvexMesh::Prism(8, -1.0f, 1.0f).Empty());
}

TEST(ConvexMesh, ValidityRejectsBrokenMeshes) {
  ConvexMesh outOfRange = ConvexMesh::Box({1.0f, 1.0f, 1.0f});
  // A box has the vertices 0 to 7, so index 99 points at nothing.
  outOfRange.AddFace({0, 1, 99});
  EXPECT_FALSE(outOfRange.IsValid());

  ConvexMesh repeated = ConvexMesh::Box({1.0f, 1.0f, 1.0f});
  repeated.AddFace({0, 0, 1});
  EXPECT_FALSE(repeated.IsValid());

  // Copies four of the box's six sides; those over vertices 0 to 3 and 4 to 7 are left out. Each
  // face is sound in itself, which shows that IsValid() does not promise a closed surface.
  ConvexMesh open;
  const ConvexMesh box = ConvexMesh::Box({1.0f, 1.0f, 1.0f});
  for (const Vec3& v : box.Vertices()) open.AddVertex(v);
  open.AddFace({0, 4, 6, 2});
  open.AddFace({1, 3, 7, 5});
  open.AddFace({0, 1, 5, 4});
  open.AddFace({2, 6, 7, 3});
  EXPECT_TRUE(open.IsValid());
  EXPECT_FALSE(open.IsClosed());

  EXPECT_FALSE(ConvexMesh().IsValid());
}

TEST(ConvexMesh, MirroringTransformKeepsFacesOutward) {
  const ConvexMesh box = ConvexMesh::Box({1.0f, 1.0f, 1.0f});
  // A negative scale on one axis turns the winding of every face round. Unless the transform
  // reverses the vertex order, the normals point inward and the solid check fails. The volume
  // doubles from 8 to 16.
  const engine::Mat4 mirror = glm::scale(engine::Mat4(1.0f), Vec3{-2.0f, 1.0f, 1.0f});
  const ConvexMesh mirrored = box.Transformed(mirror);
  EXPECT_TRUE(IsClosedConvexSolid(mirrored));
  EXPECT_NEAR(mirrored.Volume(), 16.0f, 1e-4f);
}

TEST(ConvexMeshHull, DropsInteriorAndDuplicatePointsAndMergesCoplanarFaces) {
  std::vector<Vec3> points = ConvexMesh::Box({1.0f, 1.0f, 1.0f}).Vertices();
  points.push_back({0.0f, 0.0f, 0.0f});   // inside
  points.push_back({1.0f, 1.0f, 1.0f});   // duplicate corner
  points.push_back({1.0f, 0.0f, 0.25f});  // inside a face
  const ConvexMesh hull = ConvexMesh::FromPoints(points);
  EXPECT_TRUE(IsClosedConvexSolid(hull));
  EXPECT_NEAR(hull.Volume(), 8.0f, 1e-4f);
  // Six faces means that the triangles on each side were joined into one, and that the point
  // inside a face did not split it.
  EXPECT_EQ(hull.FaceCount(), 6u);
}

TEST(ConvexMeshHull, RefusesCloudsItCannotCloseOrAffordToSearch) {
  // All points have y = 0, so they enclose no volume.
  const std::vector<Vec3> flat{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.5f}};
  EXPECT_TRUE(ConvexMesh::FromPoints(flat).Empty());
  const std::vector<Vec3> few{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_TRUE(ConvexMesh::FromPoints(few).Empty());
  std::vector<Vec3> broken = ConvexMesh::Box({1.0f, 1.0f, 1.0f}).Vertices();
  broken[3].y = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(ConvexMesh::FromPoints(broken).Empty());
  // One point over the limit. The different factors spread the points through space, so the cloud
  // isn't flat and its size alone is the reason to refuse it.
  std::vector<Vec3> many(ConvexMesh::kMaxHullPoints + 1);
  for (size_t i = 0; i < many.size(); ++i) {
    const float a = static_cast<float>(i);
    many[i] = {std::cos(a), std::sin(a * 0.7f), std::cos(a * 1.3f)};
  }
  EXPECT_TRUE(ConvexMesh::FromPoints(many).Empty());
}

}  // namespace
