/*
 * Checks that colliders answer geometric questions in world space and that changes to them reach
 * the simulation. The parameterised test places an object, adds a collider through a factory
 * function, and compares its closest point and bounds with worked values. The other tests build
 * small scenes on the shared physics fixture and look at positions, contact entries, warnings or
 * ray hits. Two of them change a collider or its object between steps, so the order of stepping
 * and changing matters there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/ConvexHullCollider.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::GameObject;

struct ShapeCase {
  const char* name;
  std::function<Collider&(GameObject&)> make;
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
  Vec3 query;
  Vec3 closest;
  Vec3 boundsMin;
  Vec3 boundsMax;
};

// PhysicsTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in testing::Test a second time.
class ColliderGeometry : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ColliderGeometry, ClosestPointAndWorldBounds) {
  const ShapeCase& c = GetParam();
  auto& go = e.CreateObject(c.name);
  go.transform().Position(c.position);
  go.transform().EulerAngles(c.euler);
  go.transform().LocalScale(c.scale);
  Collider& collider = c.make(go);
  EXPECT_NEAR(glm::distance(collider.ClosestPoint(c.query), c.closest), 0.0f, 1e-3f);
  const engine::Bounds b = collider.WorldBounds();
  EXPECT_NEAR(glm::distance(b.min, c.boundsMin), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(b.max, c.boundsMax), 0.0f, 1e-3f);
  // A point inside answers itself; the middle of the bounds is inside each of these shapes.
  EXPECT_NEAR(glm::distance(collider.ClosestPoint(b.Center()), b.Center()), 0.0f, 1e-4f);
}

const float kDiag = std::sqrt(2.0f);

Collider& Box(GameObject& go) {
  auto& b = go.AddComponent<engine::BoxCollider>();
  b.Size(Vec3(2, 2, 2));
  return b;
}
Collider& Sphere(GameObject& go) { return go.AddComponent<engine::SphereCollider>(); }
Collider& Capsule(GameObject& go) {
  auto& c = go.AddComponent<engine::CapsuleCollider>();
  // The height includes both caps: with a radius of 0.5 the ends lie at y = -1.5 and 1.5, and the
  // cap centres at -1 and 1.
  c.Height(3.0f);
  return c;
}
Collider& LyingCapsule(GameObject& go) {
  auto& c = Capsule(go);
  // Capsule returns the base type; the cast holds because that function adds a CapsuleCollider.
  // Direction 2 lays it along Z, where the default 1 is Y.
  static_cast<engine::CapsuleCollider&>(c).Direction(2);
  return c;
}
Collider& Hull(GameObject& go) {
  auto& h = go.AddComponent<engine::ConvexHullCollider>();
  std::vector<Vec3> cube;
  for (int i = 0; i < 8; ++i) cube.push_back(Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  h.Points(cube);
  return h;
}
Collider& OffsetSphere(GameObject& go) {
  auto& s = go.AddComponent<engine::SphereCollider>();
  s.Center(Vec3(0, 1, 0));
  return s;
}

// ScaledSphere doubles the radius 0.5 to 1, so coming from x = 6 the nearest point is at 1 + 1 =
// 2. In CapsuleSide the query's z of 0.5 lies between the cap centres, so the answer keeps that z
// and sits one radius out along x.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderGeometry,
    ::testing::Values(
        ShapeCase{"Box", Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, 0.5f, 0}, {1, 0.5f, 0}, {-1, -1, -1}, {1, 1, 1}},
        // Turned 45 degrees: a corner points along +X.
        ShapeCase{"TurnedBox",
                  Box,
                  {0, 0, 0},
                  {0, 45, 0},
                  {1, 1, 1},
                  {5, 0, 0},
                  {kDiag, 0, 0},
                  {-kDiag, -1, -kDiag},
                  {kDiag, 1, kDiag}},
        ShapeCase{"ScaledSphere", Sphere, {1, 2, 3}, {0, 0, 0}, {2, 2, 2}, {6, 2, 3}, {2, 2, 3}, {0, 1, 2}, {2, 3, 4}},
        ShapeCase{"OffsetSphere",
                  OffsetSphere,
                  {0, 0, 0},
                  {0, 0, 0},
                  {1, 1, 1},
                  {0, 5, 0},
                  {0, 1.5f, 0},
                  {-0.5f, 0.5f, -0.5f},
                  {0.5f, 1.5f, 0.5f}},
        ShapeCase{"CapsuleCap",
                  Capsule,
                  {0, 0, 0},
                  {0, 0, 0},
                  {1, 1, 1},
                  {0, 5, 0},
                  {0, 1.5f, 0},
                  {-0.5f, -1.5f, -0.5f},
                  {0.5f, 1.5f, 0.5f}},
        ShapeCase{"CapsuleSide",
                  LyingCapsule,
                  {0, 0, 0},
                  {0, 0, 0},
                  {1, 1, 1},
                  {2, 0, 0.5f},
                  {0.5f, 0, 0.5f},
                  {-0.5f, -0.5f, -1.5f},
                  {0.5f, 0.5f, 1.5f}},
        ShapeCase{
            "HullFace", Hull, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, 0.2f, 0}, {1, 0.2f, 0}, {-1, -1, -1}, {1, 1, 1}},
        ShapeCase{"HullEdge", Hull, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, 5, 0}, {1, 1, 0}, {-1, -1, -1}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BadSizesAreRefusedWithAWarning) {
  engine::LogCapture log;
  auto& go = e.CreateObject("thing");
  auto& sphere = go.AddComponent<engine::SphereCollider>();
  sphere.Radius(-1.0f);
  sphere.Radius(std::numeric_limits<float>::infinity());
  auto& capsule = go.AddComponent<engine::CapsuleCollider>();
  capsule.Direction(3);
  auto& hull = go.AddComponent<engine::ConvexHullCollider>();
  // One bad point refuses the whole list: the valid first point is not kept either.
  hull.Points({Vec3(0.0f), Vec3(std::numeric_limits<float>::quiet_NaN())});
  EXPECT_EQ(sphere.Radius(), 0.5f);
  EXPECT_EQ(capsule.Direction(), 1);
  EXPECT_TRUE(hull.Points().empty());
  // One warning for each refused call: two radii, the direction and the point list.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
  Step(2);  // an empty hull and the rest simulate without trouble
}

TEST_F(PhysicsTest, ResizedColliderReshapesItsBody) {
  Floor();
  auto& ball = Ball("ball", Vec3(0, 0.5f, 0));
  Step(20);
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.03f);
  ball.GetComponent<engine::SphereCollider>()->Radius(1.0f);
  // The grown ball starts 0.5 deep in the floor and needs these steps to be pushed up until it
  // rests at its new radius.
  Step(50);
  EXPECT_NEAR(ball.transform().Position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsObject) {
  auto& wall = e.CreateObject("wall");
  wall.AddComponent<engine::BoxCollider>().Size(Vec3(1, 10, 10));
  auto& ball = Ball("ball", Vec3(5, 0, 0));
  ball.GetComponent<engine::Rigidbody>()->UseGravity(false);
  auto& log = ball.AddComponent<ContactLog>();
  Step(2);
  EXPECT_TRUE(log.entries.empty());
  // The wall has no Rigidbody, so its transform alone moves it. Its near face goes from x = 0.5 to
  // 5, past the ball's left edge at 4.5, and the very next step must report the contact.
  wall.transform().Position(Vec3(4.5f, 0, 0));
  Step();
  EXPECT_EQ(log.Count("enter"), 1);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderInTheMask) {
  e.Layers().SetName(8, "Near");
  auto& near = e.CreateObject("near");
  near.Layer(8);
  near.transform().Position(Vec3(0, 0, 3));
  near.AddComponent<engine::BoxCollider>();
  auto& far = Ball("far", Vec3(0, 0, 6));
  far.GetComponent<engine::Rigidbody>()->UseGravity(false);
  engine::RaycastHit hit;
  // No step has run since the colliders were added, yet the query has to see them. The box at z =
  // 3 is 1 deep, which puts its face at 2.5.
  ASSERT_TRUE(World().Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, hit));
  EXPECT_EQ(hit.collider->gameObject()->Name(), "near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 0, -1)), 0.0f, 1e-3f);
  EXPECT_FALSE(hit.rigidbody);
  // The mask clears bit 8 alone, so the ray passes through the near box and reaches the ball
  // behind it.
  ASSERT_TRUE(World().Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, hit, ~(1u << 8)));
  EXPECT_EQ(hit.collider->gameObject()->Name(), "far");
  EXPECT_EQ(hit.rigidbody.Get(), far.GetComponent<engine::Rigidbody>());
  // A reach of 2 ends short of the face at 2.5, and a ray without a direction hits nothing.
  EXPECT_FALSE(World().Raycast(Vec3(0.0f), Vec3(0, 0, 1), 2.0f, hit));
  EXPECT_FALSE(World().Raycast(Vec3(0.0f), Vec3(0.0f), 10.0f, hit));
}

}  // namespace
}  // namespace physics_test
