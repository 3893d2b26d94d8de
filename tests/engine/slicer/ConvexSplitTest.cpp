/*
 * Checks the cutting of a convex mesh by a plane into a positive and a negative half. One group of
 * cases cuts a cube and tests both halves for closed surfaces, the right side, a cap on the plane
 * and the right volume. Another feeds planes that miss, planes that are invalid and broken meshes,
 * and expects an outcome naming the reason with both halves empty. Separate tests cut a piece a
 * second time and check the plane's own arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "MeshChecks.h"
#include "engine/slicer/ConvexSplit.h"

using engine::ConvexMesh;
using engine::ConvexSplit;
using engine::Plane;
using engine::SplitOutcome;
using engine::Vec3;
using slicer_test::IsClosedConvexSolid;
using slicer_test::LiesOnSide;

namespace {

// No volume is negative, so this can't be mistaken for an expected value.
constexpr float kUnknown = -1.0f;

struct CubeCut {
  std::string name;
  // Needn't be of unit length. The distance belongs to the normal as given: {0, 0, 5} with 2.5 is
  // the plane z = 0.5, which leaves 2 x 2 x 0.5 = 2 on the positive side.
  Vec3 normal;
  float distance;
  float positiveVolume;  // of the cube [-1, 1]^3 (volume 8); kUnknown when only the sum is checked
};

class CubeCutTest : public ::testing::TestWithParam<CubeCut> {};

TEST_P(CubeCutTest, GivesTwoClosedHalvesOnTheirSidesThatAddUpToTheCube) {
  const CubeCut& c = GetParam();
  const ConvexMesh cube = ConvexMesh::Box({1.0f, 1.0f, 1.0f});
  const Plane plane(c.normal, c.distance);
  const ConvexSplit split = ConvexSplit::Split(cube, plane);
  // Stops here when there was no cut, since both halves would then be empty and the checks below
  // would only repeat that failure.
  ASSERT_EQ(split.outcome, SplitOutcome::Cut);
  EXPECT_TRUE(IsClosedConvexSolid(split.positive));
  EXPECT_TRUE(IsClosedConvexSolid(split.negative));
  EXPECT_TRUE(LiesOnSide(split.positive, plane, +1));
  EXPECT_TRUE(LiesOnSide(split.negative, plane, -1));
  // The sum shows that nothing is lost or counted twice, even where the share of each half isn't
  // known.
  EXPECT_NEAR(split.positive.Volume() + split.negative.Volume(), 8.0f, 1e-4f);
  if (c.positiveVolume != kUnknown) {
    EXPECT_NEAR(split.positive.Volume(), c.positiveVolume, 1e-4f);
  }

  // The cap closes each half on the plane, facing away from the half.
  auto hasCap = [](const ConvexMesh& m, const Vec3& outward) {
    // Looks for a face whose normal agrees with the wanted direction almost exactly. The positive
    // half lies ahead of the plane, so its cap faces back along the normal; the negative half's
    // cap faces forward.
    for (size_t f = 0; f < m.FaceCount(); ++f) {
      if (glm::dot(m.FaceNormal(f), outward) > 1.0f - 1e-4f) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasCap(split.positive, -plane.Normal()));
  EXPECT_TRUE(hasCap(split.negative, plane.Normal()));
}

// "Corner" cuts off the tip at (1, 1, 1), where the coordinates add up to 3. The plane at 2 leaves
// a tetrahedron with three edges of length 1, so the volume is 1/6. "NearlyGrazing" leaves a slab
// of 2 x 2 x 0.001 = 0.004, which must still count as a cut.
INSTANTIATE_TEST_SUITE_P(Planes, CubeCutTest,
                         ::testing::Values(CubeCut{"Middle", {1, 0, 0}, 0.0f, 4.0f},
                                           CubeCut{"OffCentre", {0, 1, 0}, 0.5f, 2.0f},
                                           CubeCut{"NormalNotUnit", {0, 0, 5}, 2.5f, 2.0f},
                                           CubeCut{"ThroughFourVertices", {1, -1, 0}, 0.0f, 4.0f},
                                           CubeCut{"Corner", {1, 1, 1}, 2.0f, 1.0f / 6.0f},
                                           CubeCut{"ThroughOneVertex", {1, 1, 1}, 1.0f, kUnknown},
                                           CubeCut{"Tilted", {0.3f, 0.7f, -0.2f}, 0.1f, kUnknown},
                                           CubeCut{"NearlyGrazing", {0, 1, 0}, 0.999f, 0.004f}),
                         [](const auto& info) { return info.param.name; });

TEST(ConvexSplit, CutsOfPiecesStayClosedAndKeepTheVolume) {
  const ConvexMesh prism = ConvexMesh::Prism(62, 1.0f, 0.5f);
  const float total = prism.Volume();
  ConvexSplit first = ConvexSplit::Split(prism, Plane({0.2f, 1.0f, 0.1f}, 0.1f));
  ASSERT_TRUE(first.IsCut());
  // Cut a piece again, across the first cap.
  const ConvexSplit second = ConvexSplit::Split(first.positive, Plane({1.0f, 0.3f, -0.4f}, 0.2f));
  ASSERT_TRUE(second.IsCut());
  EXPECT_TRUE(IsClosedConvexSolid(second.positive));
  EXPECT_TRUE(IsClosedConvexSolid(second.negative));
  // The second cut divides only the first positive piece, so the first negative piece and the two
  // new ones must make up the whole prism.
  EXPECT_NEAR(first.negative.Volume() + second.positive.Volume() + second.negative.Volume(), total, 1e-4f);
}

struct NoCut {
  std::string name;
  ConvexMesh mesh;
  Plane plane;
  SplitOutcome outcome;
};

class NoCutTest : public ::testing::TestWithParam<NoCut> {};

// Both halves stay empty even when the whole mesh lies on one side, so a caller has to keep the
// original mesh and go by the outcome.
TEST_P(NoCutTest, CutsNothingAndSaysWhy) {
  const NoCut& c = GetParam();
  const ConvexSplit split = ConvexSplit::Split(c.mesh, c.plane);
  EXPECT_EQ(split.outcome, c.outcome);
  EXPECT_FALSE(split.IsCut());
  EXPECT_TRUE(split.positive.Empty());
  EXPECT_TRUE(split.negative.Empty());
}

// A good box with one more face whose index 1000 is far beyond its eight vertices.
ConvexMesh BadIndexMesh() {
  ConvexMesh m = ConvexMesh::Box({1.0f, 1.0f, 1.0f});
  m.AddFace({1, 2, 1000});
  return m;
}

// A tetrahedron whose indices are in range and whose edges all pair up, so the NaN coordinate is
// the only thing that makes it invalid.
ConvexMesh NanVertexMesh() {
  ConvexMesh m;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  m.AddVertex({0, 0, 0});
  m.AddVertex({1, 0, 0});
  m.AddVertex({0, nan, 0});
  m.AddVertex({0, 0, 1});
  m.AddFace({0, 2, 1});
  m.AddFace({0, 1, 3});
  m.AddFace({0, 3, 2});
  m.AddFace({1, 2, 3});
  return m;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

// Touching isn't cutting: a plane on the face x = 1 leaves the box all negative, and one through
// the corner (-1, -1, -1) leaves it all positive, so no flat pieces arise. A normal of length 1e-9
// isn't zero but is too short to give a direction. The broken meshes get a good plane, so that the
// mesh alone decides.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NoCutTest,
    ::testing::Values(
        NoCut{"PlaneBeyond", ConvexMesh::Box({1, 1, 1}), Plane({1, 0, 0}, 2.0f), SplitOutcome::AllNegative},
        NoCut{"PlaneBefore", ConvexMesh::Box({1, 1, 1}), Plane({1, 0, 0}, -2.0f), SplitOutcome::AllPositive},
        NoCut{"PlaneOnAFace", ConvexMesh::Box({1, 1, 1}), Plane({1, 0, 0}, 1.0f), SplitOutcome::AllNegative},
        NoCut{"PlaneTouchingACorner", ConvexMesh::Box({1, 1, 1}), Plane({1, 1, 1}, -3.0f), SplitOutcome::AllPositive},
        NoCut{"ZeroNormal", ConvexMesh::Box({1, 1, 1}), Plane({0, 0, 0}, 0.0f), SplitOutcome::InvalidPlane},
        NoCut{"TinyNormal", ConvexMesh::Box({1, 1, 1}), Plane({1e-9f, 0, 0}, 0.0f), SplitOutcome::InvalidPlane},
        NoCut{"NanNormal", ConvexMesh::Box({1, 1, 1}), Plane({kNan, 1, 0}, 0.0f), SplitOutcome::InvalidPlane},
        NoCut{"InfiniteDistance", ConvexMesh::Box({1, 1, 1}), Plane({0, 1, 0}, kInf), SplitOutcome::InvalidPlane},
        NoCut{"DefaultPlane", ConvexMesh::Box({1, 1, 1}), Plane(), SplitOutcome::InvalidPlane},
        NoCut{"EmptyMesh", ConvexMesh(), Plane({0, 1, 0}, 0.0f), SplitOutcome::InvalidMesh},
        NoCut{"BadIndex", BadIndexMesh(), Plane({0, 1, 0}, 0.0f), SplitOutcome::InvalidMesh},
        NoCut{"NanVertex", NanVertexMesh(), Plane({0, 1, 0}, 0.0f), SplitOutcome::InvalidMesh}),
    [](const auto& info) { return info.param.name; });

TEST(Plane, ThroughAPointWithAZeroNormalIsInvalid) {
  EXPECT_FALSE(Plane::Through({0, 0, 0}, {1, 2, 3}).IsValid());
  // The normal comes first, then the point. The plane is y = 2, and the point below has y = 3: the
  // distance is 1, not 2, because the normal of length 2 is scaled to unit length.
  const Plane p = Plane::Through({0, 2, 0}, {1, 2, 3});
  ASSERT_TRUE(p.IsValid());
  EXPECT_NEAR(p.SignedDistance({5, 3, -7}), 1.0f, 1e-6f);
  EXPECT_NEAR(p.Flipped().SignedDistance({5, 3, -7}), -1.0f, 1e-6f);
}

}  // namespace
