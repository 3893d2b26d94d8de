/*
 * Checks that colliders of several kinds are turned into closed convex meshes of the right size at
 * the right place in the world. Each table row supplies a function that adds one collider to an
 * object, together with the volume, bounds and centre expected after the object's transform. The
 * single test body moves and scales the object, builds the mesh through VolumeShape and compares
 * it with the row. The scale is uneven on purpose of coverage: it doubles x alone, so a mesh that
 * ignored the scale or applied it evenly would miss the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "MeshChecks.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/slicer/VolumeShape.h"

using engine::Engine;
using engine::Vec3;
using engine::VolumeShape;
using slicer_test::IsClosedConvexSolid;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Expected values are in world space, with the test's position and scale already worked in.
struct ShapeCase {
  std::string name;
  std::function<engine::Collider&(engine::GameObject&)> make;
  float volume;  // of the true shape; the mesh is an inscribed polyhedron a little smaller
  Vec3 extents;  // half size of the mesh's bounds in the world
  Vec3 centre;
};

class VolumeShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The object stands at (1, 2, 3) with scale 2 along x.
TEST_P(VolumeShapeTest, WorldMeshIsAClosedSolidOfTheColliderSizeAndPlace) {
  const ShapeCase& c = GetParam();
  Engine e;
  e.GetLogger().SetConsole(false);
  auto& go = e.CreateObject("Volume");
  go.transform().Position({1.0f, 2.0f, 3.0f});
  go.transform().LocalScale({2.0f, 1.0f, 1.0f});
  const auto mesh = VolumeShape::Of(c.make(go)).WorldMesh();
  EXPECT_TRUE(IsClosedConvexSolid(mesh));
  // A mesh inscribed in a curved shape falls short of its volume, so the lower bound allows 15
  // percent. The upper bound leaves room for rounding alone.
  EXPECT_LE(mesh.Volume(), c.volume * 1.0001f);
  EXPECT_GE(mesh.Volume(), c.volume * 0.85f);
  for (int axis = 0; axis < 3; ++axis) {
    // Flat facets may also miss a curved shape's outermost points, so the extents get 5 percent.
    // The centre has to match closely, because facets missing on opposite sides cancel out.
    EXPECT_NEAR(mesh.BoundsExtents()[axis], c.extents[axis], 0.05f * c.extents[axis] + 1e-4f) << axis;
    EXPECT_NEAR(mesh.BoundsCentre()[axis], c.centre[axis], 1e-4f) << axis;
  }
}

// Directions 0, 1 and 2 are x, y and z. The height is the whole length with both caps: 3 less two
// radii of 0.5 leaves a straight part of 2.
engine::Collider& Capsule(engine::GameObject& go, int direction) {
  auto& c = go.AddComponent<engine::CapsuleCollider>();
  c.Radius(0.5f);
  c.Height(3.0f);
  c.Direction(direction);
  return c;
}

// A capsule of radius 0.5 and length 3: a cylinder of length 2 and a ball.
const float kCapsuleVolume = kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f;

INSTANTIATE_TEST_SUITE_P(
    Colliders, VolumeShapeTest,
    ::testing::Values(ShapeCase{"Box",
                                [](engine::GameObject& go) -> engine::Collider& {
                                  // Doubling x makes this 2 x 2 x 3, a volume of 12. The centre
                                  // offset of 1 along y lifts the middle from y = 2 to 3.
                                  auto& b = go.AddComponent<engine::BoxCollider>();
                                  b.Size({1.0f, 2.0f, 3.0f});
                                  b.Center({0.0f, 1.0f, 0.0f});
                                  return b;
                                },
                                12.0f,
                                {1.0f, 1.0f, 1.5f},
                                {1.0f, 3.0f, 3.0f}},
                      ShapeCase{"Sphere",
                                [](engine::GameObject& go) -> engine::Collider& {
                                  // The uneven scale stretches the ball into an ellipsoid: twice
                                  // the volume, and a half size of 1 along x but 0.5 along y and
                                  // z.
                                  auto& s = go.AddComponent<engine::SphereCollider>();
                                  s.Radius(0.5f);
                                  return s;
                                },
                                2.0f * 4.0f / 3.0f * kPi * 0.125f,
                                {1.0f, 0.5f, 0.5f},
                                {1.0f, 2.0f, 3.0f}},
                      ShapeCase{"CapsuleAlongX",
                                [](engine::GameObject& go) -> engine::Collider& { return Capsule(go, 0); },
                                2.0f * kCapsuleVolume,
                                {3.0f, 0.5f, 0.5f},
                                {1.0f, 2.0f, 3.0f}},
                      ShapeCase{"CapsuleAlongY",
                                [](engine::GameObject& go) -> engine::Collider& { return Capsule(go, 1); },
                                2.0f * kCapsuleVolume,
                                {1.0f, 1.5f, 0.5f},
                                {1.0f, 2.0f, 3.0f}},
                      ShapeCase{"CapsuleAlongZ",
                                [](engine::GameObject& go) -> engine::Collider& { return Capsule(go, 2); },
                                2.0f * kCapsuleVolume,
                                {1.0f, 0.5f, 1.5f},
                                {1.0f, 2.0f, 3.0f}},
                      ShapeCase{"Hull",
                                [](engine::GameObject& go) -> engine::Collider& {
                                  // The first four points form a tetrahedron of volume 1/6,
                                  // doubled by the scale. The fifth lies inside it, as its
                                  // coordinates add up to 0.3, and must not change the solid. In x
                                  // the hull runs from 1 to 3 in the world, which gives the centre
                                  // 2.
                                  auto& h = go.AddComponent<engine::ConvexHullCollider>();
                                  h.Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.1f, 0.1f, 0.1f}});
                                  return h;
                                },
                                2.0f / 6.0f,
                                {1.0f, 0.5f, 0.5f},
                                {2.0f, 2.5f, 3.5f}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
