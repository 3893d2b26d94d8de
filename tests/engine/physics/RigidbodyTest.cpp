#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 value;
  float mass;
  Vec3 velocityAtOnce;     // right after the call, before any step
  Vec3 velocityAfterStep;  // after one step of 0.02 s
};

class ForceArithmetic : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceArithmetic, OneStep) {
  const ForceCase& c = GetParam();
  auto& go = e.CreateObject("body");
  auto& rb = go.AddComponent<Rigidbody>();
  rb.UseGravity(false);
  rb.Mass(c.mass);
  Step();  // in the world, at rest
  rb.AddForce(c.value, c.mode);
  EXPECT_NEAR(glm::distance(rb.Velocity(), c.velocityAtOnce), 0.0f, 1e-5f);
  Step();
  EXPECT_NEAR(glm::distance(rb.Velocity(), c.velocityAfterStep), 0.0f, 1e-5f);
  Step();  // a continuous force acts over one step only
  EXPECT_NEAR(glm::distance(rb.Velocity(), c.velocityAfterStep), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceArithmetic,
    ::testing::Values(
        // velocity change = force x 0.02 / mass, over the next step only
        ForceCase{"Force", ForceMode::Force, {300, 0, -200}, 2.0f, {0, 0, 0}, {3, 0, -2}},
        ForceCase{"Acceleration", ForceMode::Acceleration, {10, 0, 0}, 4.0f, {0, 0, 0}, {0.2f, 0, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, {10, 0, 0}, 4.0f, {2.5f, 0, 0}, {2.5f, 0, 0}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 3, 0}, 4.0f, {0, 3, 0}, {0, 3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesAddedBetweenStepsAreSummed) {
  auto& rb = e.CreateObject("body").AddComponent<Rigidbody>();
  rb.UseGravity(false);
  Step();
  rb.AddForce(Vec3(50, 0, 0));
  rb.AddForce(Vec3(-20, 10, 0));
  EXPECT_EQ(rb.PendingForce(), Vec3(30, 10, 0));
  Step();
  EXPECT_NEAR(rb.Velocity().x, 0.6f, 1e-5f);
  EXPECT_NEAR(rb.Velocity().y, 0.2f, 1e-5f);
  EXPECT_EQ(rb.PendingForce(), Vec3(0.0f));
}

TEST_F(PhysicsTest, RelativeForceFollowsTheBodysTurn) {
  auto& go = e.CreateObject("body");
  go.transform().EulerAngles(Vec3(0, 90, 0));  // own forward is world +X
  auto& rb = go.AddComponent<Rigidbody>();
  rb.UseGravity(false);
  Step();
  rb.AddRelativeForce(Vec3(0, 0, 50));
  Step();
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.Velocity().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityOnAndOff) {
  auto& falling = e.CreateObject("falling").AddComponent<Rigidbody>();
  auto& floating = e.CreateObject("floating").AddComponent<Rigidbody>();
  floating.UseGravity(false);
  Step(10);
  EXPECT_NEAR(falling.Velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_LT(falling.transform().Position().y, 0.0f);
  EXPECT_EQ(floating.Velocity(), Vec3(0.0f));
  EXPECT_EQ(floating.transform().Position(), Vec3(0.0f));
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndGravity) {
  auto& rb = e.CreateObject("k").AddComponent<Rigidbody>();
  rb.IsKinematic(true);
  rb.AddForce(Vec3(100, 0, 0));
  rb.AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
  Step(5);
  EXPECT_EQ(rb.transform().Position(), Vec3(0.0f));
}

TEST_F(PhysicsTest, SettingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  auto& go = e.CreateObject("body");
  auto& rb = go.AddComponent<Rigidbody>();
  rb.UseGravity(false);
  Step();
  rb.Velocity(Vec3(1, 0, 0));
  go.transform().Position(Vec3(5, 2, 0));
  Step();
  EXPECT_NEAR(go.transform().Position().x, 5.02f, 1e-5f);
  EXPECT_NEAR(go.transform().Position().y, 2.0f, 1e-5f);
  EXPECT_EQ(rb.Velocity(), Vec3(1, 0, 0));
}

TEST_F(PhysicsTest, TransformShowsTheBodyAfterEachStep) {
  auto& go = e.CreateObject("body");
  auto& rb = go.AddComponent<Rigidbody>();
  rb.UseGravity(false);
  rb.AngularDamping(0.0f);
  rb.AngularVelocity(Vec3(0, 90, 0));
  Step(50);  // one second
  EXPECT_NEAR(go.transform().EulerAngles().y, 90.0f, 1.0f);
}

TEST_F(PhysicsTest, ChildBodyMovesIndependentlyOfItsParentsBody) {
  auto& parent = e.CreateObject("hips");
  parent.AddComponent<Rigidbody>();  // falls
  auto& child = e.CreateObject("arm", &parent.transform());
  child.transform().LocalPosition(Vec3(1, 0, 0));
  child.AddComponent<Rigidbody>().UseGravity(false);  // stays where it is
  Step(20);
  EXPECT_LT(parent.transform().Position().y, -0.5f);
  EXPECT_NEAR(glm::distance(child.transform().Position(), Vec3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
  auto& rb = e.CreateObject("body").AddComponent<Rigidbody>();
  rb.UseGravity(false);
  rb.FreezeRotation(true, false, true);
  Step();
  rb.AddTorque(Vec3(5, 5, 5), ForceMode::Impulse);
  Step(3);
  EXPECT_EQ(rb.AngularVelocity().x, 0.0f);
  EXPECT_EQ(rb.AngularVelocity().z, 0.0f);
  EXPECT_GT(rb.AngularVelocity().y, 0.0f);
}

TEST_F(PhysicsTest, BadValuesAreRefusedAndNothingChanges) {
  engine::LogCapture log;
  auto& rb = e.CreateObject("body").AddComponent<Rigidbody>();
  rb.UseGravity(false);
  rb.Mass(3.0f);
  rb.Mass(0.0f);
  rb.Mass(-1.0f);
  rb.Mass(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(rb.Mass(), 3.0f);
  rb.AddForce(Vec3(std::numeric_limits<float>::infinity(), 0, 0));
  rb.Velocity(Vec3(0, std::numeric_limits<float>::quiet_NaN(), 0));
  Step();
  EXPECT_EQ(rb.Velocity(), Vec3(0.0f));
  EXPECT_GE(log.Count(engine::LogLevel::Warning), 5);
}

TEST_F(PhysicsTest, DisabledBodyLeavesTheWorldAndComesBack) {
  auto& go = e.CreateObject("body");
  auto& rb = go.AddComponent<Rigidbody>();
  Step();
  EXPECT_TRUE(rb.InWorld());
  go.SetActive(false);
  EXPECT_FALSE(rb.InWorld());
  const Vec3 at = go.transform().Position();
  Step(5);
  EXPECT_EQ(go.transform().Position(), at);
  go.SetActive(true);
  Step(5);
  EXPECT_LT(go.transform().Position().y, at.y);
}

// A body is put to sleep once it has fallen 50 m below the lowest volume that does not move with a body.
// That lowest volume is found again whenever such a volume arrives, moves or leaves.
TEST_F(PhysicsTest, FallenBodySleepsBelowTheLowestStillVolumeAsItIsNow) {
  Floor();
  auto& ball = Ball("ball", Vec3(0.0f, -100.0f, 0.0f));
  auto& rb = *ball.GetComponent<Rigidbody>();
  Step();
  EXPECT_TRUE(rb.IsSleeping());
  // A ledge far below: the ball is above it by far and falls on.
  auto& ledge = e.CreateObject("ledge");
  ledge.transform().Position(Vec3(0.0f, -1000.0f, 0.0f));
  ledge.AddComponent<engine::BoxCollider>().Size(Vec3(4.0f, 1.0f, 4.0f));
  rb.WakeUp();
  Step(10);
  EXPECT_FALSE(rb.IsSleeping());
  EXPECT_LT(ball.transform().Position().y, -100.1f);
  // The ledge is moved up to the floor: the ball is far below every still volume again.
  ledge.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
  Step();
  EXPECT_TRUE(rb.IsSleeping());
  // Lowered again, then gone: first it falls on, then it sleeps.
  ledge.transform().Position(Vec3(0.0f, -1000.0f, 0.0f));
  rb.WakeUp();
  Step(5);
  EXPECT_FALSE(rb.IsSleeping());
  e.Destroy(ledge);
  Step(2);
  EXPECT_TRUE(rb.IsSleeping());
}

}  // namespace
}  // namespace physics_test
