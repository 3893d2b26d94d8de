// Swing-and-twist joints: a limb hangs from a body at a point and turns there within its limits.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/SwingTwistJoint.h"

namespace physics_test {
namespace {

constexpr float kSwing = 40.0f;
constexpr float kTwist = 10.0f;

// A limb hanging from a fixed point at its upper end, its twist axis pointing down along it.
class SwingTwistJointTest : public PhysicsTest {
 protected:
  SwingTwistJointTest() {
    auto& post = e.CreateObject("post");
    post.transform().Position(kPivot + Vec3(0, 0.3f, 0));
    post.AddComponent<engine::BoxCollider>().Size(Vec3(0.2f));
    postBody = &post.AddComponent<engine::Rigidbody>();
    postBody->IsKinematic(true);
    auto& limb = e.CreateObject("limb");
    limb.transform().Position(kPivot - Vec3(0, 0.25f, 0));
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.Radius(0.05f);
    capsule.Height(0.5f);
    body = &limb.AddComponent<engine::Rigidbody>();
    body->Mass(0.5f);
    joint = &limb.AddComponent<engine::SwingTwistJoint>();
    joint->ConnectedBody(postBody);
    joint->Anchor(Vec3(0, 0.25f, 0));
    joint->Axis(Vec3(0, -1, 0));
    joint->Limits(kSwing, kSwing, kTwist);
  }

  float Drift() const { return glm::length(body->Position() + body->Rotation() * Vec3(0, 0.25f, 0) - kPivot); }
  // How far the limb's axis has swung away from straight down, in degrees.
  float Swing() const {
    const Vec3 down = body->Rotation() * Vec3(0, -1, 0);
    return glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f)));
  }
  // How far it has turned about its own axis.
  float Twist() const {
    const Vec3 side = body->Rotation() * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(std::abs(side.z), side.x));
  }

  static constexpr Vec3 kPivot{0.0f, 3.0f, 0.0f};
  engine::Rigidbody* postBody = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::SwingTwistJoint* joint = nullptr;
};

TEST_F(SwingTwistJointTest, KeepsTheLimbAtItsAnchorAndWithinItsSwing) {
  Step();
  ASSERT_TRUE(joint->IsActive());
  float drift = 0.0f;
  float swing = 0.0f;
  for (int i = 0; i < 150; ++i) {
    // Pushed hard sideways at its lower end: free, it would swing up past the horizontal.
    if (i < 10) body->AddForceAtPosition(Vec3(40, 0, 0), body->Position() - Vec3(0, 0.25f, 0));
    Step();
    drift = std::max(drift, Drift());
    swing = std::max(swing, Swing());
  }
  EXPECT_LE(drift, 0.02f);
  EXPECT_GT(swing, kSwing - 5.0f) << "the push did reach the limit";
  EXPECT_LE(swing, kSwing + 3.0f);
}

TEST_F(SwingTwistJointTest, TwistsNoFurtherThanItsLimit) {
  Step();
  float twist = 0.0f;
  for (int i = 0; i < 100; ++i) {
    body->AddTorque(Vec3(0, 2.0f, 0));
    Step();
    twist = std::max(twist, Twist());
  }
  EXPECT_GT(twist, kTwist - 3.0f);
  EXPECT_LE(twist, kTwist + 3.0f);
}

TEST_F(SwingTwistJointTest, LetsGoWhenItsConnectedBodyIsDestroyed) {
  Step();
  e.Destroy(*postBody);
  Step(30);
  EXPECT_FALSE(joint->IsActive());
  EXPECT_LT(body->Position().y, kPivot.y - 0.5f) << "the limb falls";
}

TEST_F(SwingTwistJointTest, RefusesLimitsOutOfRangeAndAZeroAxis) {
  engine::LogCapture log;
  joint->Limits(-1.0f, 10.0f, 10.0f);
  joint->Limits(10.0f, 86.0f, 10.0f);
  joint->Limits(10.0f, 10.0f, NAN);
  joint->Axis(Vec3(0.0f));
  EXPECT_EQ(joint->SwingLimit1(), kSwing);
  EXPECT_EQ(joint->SwingLimit2(), kSwing);
  EXPECT_EQ(joint->TwistLimit(), kTwist);
  EXPECT_EQ(joint->Axis(), Vec3(0, -1, 0));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

// Two bodies joined at a point, one of them thrown sideways, starting at `height` above a floor whose
// top is at 0; a second later: how far apart their ends are, whether both sleep, and how far the
// thrown one has dropped.
struct Throw {
  float separation = 0.0f;
  bool sleeping = false;
  float drop = 0.0f;
};

Throw ThrowJoinedPair(float height) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& floor = e.CreateObject("floor");
  floor.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
  floor.AddComponent<engine::BoxCollider>().Size(Vec3(40.0f, 1.0f, 40.0f));
  auto& upper = e.CreateObject("upper");
  upper.transform().Position(Vec3(0.0f, height + 0.75f, 0.0f));
  upper.AddComponent<engine::SphereCollider>().Radius(0.1f);
  auto& upperBody = upper.AddComponent<engine::Rigidbody>();
  auto& lower = e.CreateObject("lower");
  lower.transform().Position(Vec3(0.0f, height + 0.25f, 0.0f));
  lower.AddComponent<engine::SphereCollider>().Radius(0.1f);
  auto& lowerBody = lower.AddComponent<engine::Rigidbody>();
  auto& joint = lower.AddComponent<engine::SwingTwistJoint>();
  joint.ConnectedBody(&upperBody);
  joint.Anchor(Vec3(0, 0.25f, 0));
  joint.Axis(Vec3(0, -1, 0));
  joint.Limits(kSwing, kSwing, kTwist);
  e.Tick(kStep);
  lowerBody.Velocity(lowerBody.Velocity() + Vec3(4.0f, 0.0f, 0.0f));
  for (int i = 0; i < 50; ++i) e.Tick(kStep);
  const Vec3 lowerEnd = lowerBody.Position() + lowerBody.Rotation() * Vec3(0, 0.25f, 0);
  const Vec3 upperEnd = upperBody.Position() + upperBody.Rotation() * Vec3(0, -0.25f, 0);
  return {glm::length(lowerEnd - upperEnd), lowerBody.IsSleeping() && upperBody.IsSleeping(),
          height + 0.25f - lowerBody.Position().y};
}

TEST(FallenBodyTest, HoldsInViewAndSleepsFarBelowEveryStillVolume) {
  // Falling in view (it reaches the floor within the second) the joint holds its two ends together.
  const Throw inView = ThrowJoinedPair(3.0f);
  EXPECT_LE(inView.separation, 0.05f);
  EXPECT_GT(inView.drop, 2.0f);
  // Far below the floor nothing could ever stop the pair again: it sleeps where it is, joined.
  const Throw farBelow = ThrowJoinedPair(-200.0f);
  EXPECT_TRUE(farBelow.sleeping);
  EXPECT_LE(farBelow.separation, 0.05f);
  EXPECT_LT(farBelow.drop, 0.1f);
}

}  // namespace
}  // namespace physics_test
