// Swing-and-twist joints: a limb hangs from a body at a point and turns there within its limits.
#include <gtest/gtest.h>

#include <algorithm>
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

// The limb's turn against the post, taken apart without the joint's help: the swing of its axis as
// two angles (about the frame's second axis, world x, and its third, world z) and the twist about the
// axis that is left once the swing is taken off, degrees.
struct Turn {
  float swing1 = 0.0f;
  float swing2 = 0.0f;
  float twist = 0.0f;
};

Turn TurnOf(const engine::Quat& rotation) {
  const Vec3 down(0, -1, 0);
  const Vec3 axis = rotation * down;
  const float swing = std::acos(std::clamp(glm::dot(axis, down), -1.0f, 1.0f));
  const Vec3 about = glm::cross(down, axis);
  const float sine = glm::length(about);
  if (sine < 1e-6f)
    return {0.0f, 0.0f,
            glm::degrees(2.0f * std::atan2(glm::dot(Vec3(rotation.x, rotation.y, rotation.z), down), rotation.w))};
  const Vec3 n = about / sine;
  const engine::Quat twist = glm::inverse(glm::angleAxis(swing, n)) * rotation;
  float degrees = glm::degrees(2.0f * std::atan2(glm::dot(Vec3(twist.x, twist.y, twist.z), down), twist.w));
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees < -180.0f) degrees += 360.0f;
  return {glm::degrees(swing * n.x), glm::degrees(swing * n.z), degrees};
}

// Each limit holds under a hard blow toward it, alone and together: a limb of half a kilogram struck
// at its lower end (or twisted) as hard as the shipped enemy's light limbs are, with limits that
// differ per axis so that an axis taken for another shows.
TEST_F(SwingTwistJointTest, HoldsEachLimitUnderAHardBlow) {
  constexpr float kSwing1 = 30.0f;
  constexpr float kSwing2 = 60.0f;
  constexpr float kTwistLimit = 15.0f;
  struct Case {
    const char* name;
    Vec3 blow;    // an impulse at the lower end, newton seconds
    Vec3 spin;    // a change of angular velocity, degrees per second
    float reach;  // the limit the blow must reach: how far the swing's ellipse (1 on its edge) or the twist goes
  };
  const Case cases[] = {
      {"swing1 +", Vec3(0, 0, -2.5f), Vec3(0), 1.0f},
      {"swing1 -", Vec3(0, 0, 2.5f), Vec3(0), 1.0f},
      {"swing2 +", Vec3(2.5f, 0, 0), Vec3(0), 1.0f},
      {"swing2 -", Vec3(-2.5f, 0, 0), Vec3(0), 1.0f},
      {"both swings", Vec3(1.8f, 0, 1.8f), Vec3(0), 1.0f},
      {"twist +", Vec3(0), Vec3(0, -1700, 0), kTwistLimit},
      {"twist -", Vec3(0), Vec3(0, 1700, 0), kTwistLimit},
      {"twist while swung", Vec3(-1.8f, 0, 0), Vec3(0, 1700, 0), kTwistLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->Velocity(Vec3(0));
    body->AngularVelocity(Vec3(0));
    body->gameObject()->transform().SetPositionAndRotation(kPivot - Vec3(0, 0.25f, 0), engine::Quat(1, 0, 0, 0));
    joint->Limits(kSwing1, kSwing2, kTwistLimit);
    Step();
    body->AddForceAtPosition(c.blow, body->Position() - Vec3(0, 0.25f, 0), engine::ForceMode::Impulse);
    body->AngularVelocity(c.spin);
    float ellipse = 0.0f;
    float twist = 0.0f;
    float drift = 0.0f;
    for (int i = 0; i < 75; ++i) {
      Step();
      const Turn t = TurnOf(body->Rotation());
      ellipse = std::max(ellipse, std::hypot(t.swing1 / kSwing1, t.swing2 / kSwing2));
      twist = std::max(twist, std::abs(t.twist));
      drift = std::max(drift, Drift());
    }
    if (c.reach == 1.0f) {
      EXPECT_GT(ellipse, 0.9f) << "the blow did reach the swing's limit";
    } else {
      EXPECT_GT(twist, kTwistLimit - 3.0f) << "the spin did reach the twist's limit";
    }
    // Three degrees past the narrower swing's limit at most.
    EXPECT_LE(ellipse, 1.0f + 3.0f / kSwing1);
    EXPECT_LE(twist, kTwistLimit + 3.0f);
    EXPECT_LE(drift, 0.02f);
  }
}

// A chain of four limbs hanging from a fixed post, each twisted against the one above by at most
// 10 degrees: the tip spun hard about the chain passes its spin up the chain through the limits, and
// no joint twists more than 3 degrees past its limit.
TEST(SwingTwistChainTest, ASpinAtTheTipTwistsNoJointPastItsLimit) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& post = e.CreateObject("post");
  post.transform().Position(Vec3(0, 3.3f, 0));
  post.AddComponent<engine::BoxCollider>().Size(Vec3(0.2f));
  engine::Rigidbody* above = &post.AddComponent<engine::Rigidbody>();
  above->IsKinematic(true);
  std::vector<engine::Rigidbody*> chain{above};
  for (int i = 0; i < 4; ++i) {
    auto& limb = e.CreateObject("limb" + std::to_string(i));
    limb.transform().Position(Vec3(0, 3.0f - 0.25f - 0.5f * i, 0));
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.Radius(0.05f);
    capsule.Height(0.5f);
    auto& body = limb.AddComponent<engine::Rigidbody>();
    body.Mass(0.5f);
    body.CollisionGroup(1);
    auto& joint = limb.AddComponent<engine::SwingTwistJoint>();
    joint.ConnectedBody(chain.back());
    joint.Anchor(Vec3(0, 0.25f, 0));
    joint.Axis(Vec3(0, -1, 0));
    joint.Limits(kSwing, kSwing, kTwist);
    chain.push_back(&body);
  }
  e.Tick(kStep);
  chain.back()->AngularVelocity(Vec3(0, glm::degrees(40.0f), 0));
  float twist = 0.0f;
  for (int step = 0; step < 100; ++step) {
    e.Tick(kStep);
    for (size_t i = 2; i < chain.size(); ++i)
      twist = std::max(twist, std::abs(TurnOf(glm::inverse(chain[i - 1]->Rotation()) * chain[i]->Rotation()).twist));
    twist = std::max(twist, std::abs(TurnOf(chain[1]->Rotation()).twist));
  }
  EXPECT_GT(twist, kTwist - 3.0f) << "the spin did reach the limits";
  EXPECT_LE(twist, kTwist + 3.0f);
}

// Eight light limbs hanging in a chain from a fixed post with a heavy weight at the end: the joints
// carry the weight with their anchors nearly together, since each joint starts its solve from most of
// its last step's impulse; solved from nothing in its 6 passes, the chain stretches further.
TEST(SwingTwistChainTest, AChainCarriesAHeavyWeightWithItsJointsClosed) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  auto& post = e.CreateObject("post");
  post.transform().Position(Vec3(0, 5.3f, 0));
  post.AddComponent<engine::BoxCollider>().Size(Vec3(0.2f));
  auto& postBody = post.AddComponent<engine::Rigidbody>();
  postBody.IsKinematic(true);
  std::vector<engine::Rigidbody*> chain{&postBody};
  for (int i = 0; i < 8; ++i) {
    auto& limb = e.CreateObject("limb" + std::to_string(i));
    limb.transform().Position(Vec3(0, 5.0f - 0.25f - 0.5f * i, 0));
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.Radius(0.05f);
    capsule.Height(0.5f);
    auto& body = limb.AddComponent<engine::Rigidbody>();
    body.Mass(i == 7 ? 2.0f : 0.2f);
    body.CollisionGroup(1);
    auto& joint = limb.AddComponent<engine::SwingTwistJoint>();
    joint.ConnectedBody(chain.back());
    joint.Anchor(Vec3(0, 0.25f, 0));
    joint.Axis(Vec3(0, -1, 0));
    joint.Limits(kSwing, kSwing, kTwist);
    chain.push_back(&body);
  }
  float stretch = 0.0f;
  for (int step = 0; step < 100; ++step) {
    e.Tick(kStep);
    // How far the weight's end hangs below where the chain would end, closed.
    if (step >= 50) stretch = std::max(stretch, 5.0f - 4.0f - (chain.back()->Position().y - 0.25f));
  }
  // 3.7 cm; solved from nothing every step, 6.9 cm.
  EXPECT_LT(stretch, 0.05f);
}

// Within its limits a limb turns as if the joint were only a socket: the same swing as one on a joint
// with the widest limits, step for step (a limit that pushed while it should not would show).
TEST(SwingTwistJointFreedomTest, ALimbWithinItsLimitsTurnsAsFreelyAsOnTheWidestOnes) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  struct Pendulum {
    engine::Rigidbody* body;
    engine::SwingTwistJoint* joint;
  };
  const auto make = [&](float x, float swing, float twist) {
    auto& post = e.CreateObject("post");
    post.transform().Position(Vec3(x, 3.3f, 0));
    post.AddComponent<engine::BoxCollider>().Size(Vec3(0.2f));
    auto& postBody = post.AddComponent<engine::Rigidbody>();
    postBody.IsKinematic(true);
    auto& limb = e.CreateObject("limb");
    limb.transform().Position(Vec3(x, 2.75f, 0));
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.Radius(0.05f);
    capsule.Height(0.5f);
    auto& body = limb.AddComponent<engine::Rigidbody>();
    body.Mass(0.5f);
    auto& joint = limb.AddComponent<engine::SwingTwistJoint>();
    joint.ConnectedBody(&postBody);
    joint.Anchor(Vec3(0, 0.25f, 0));
    joint.Axis(Vec3(0, -1, 0));
    joint.Limits(swing, swing, twist);
    return Pendulum{&body, &joint};
  };
  const Pendulum limited = make(0.0f, 40.0f, 30.0f);
  const Pendulum widest = make(5.0f, 85.0f, 180.0f);
  e.Tick(kStep);
  // A swing of about 25 degrees and a slow twist of about 12, both well inside the limited joint's.
  for (const Pendulum& p : {limited, widest}) {
    p.body->Velocity(Vec3(0.4f, 0, 0.4f));
    p.body->AngularVelocity(Vec3(0, -6, 0));
  }
  float largest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    e.Tick(kStep);
    const Turn a = TurnOf(limited.body->Rotation());
    const Turn b = TurnOf(widest.body->Rotation());
    largest = std::max(largest, std::hypot(a.swing1, a.swing2));
    EXPECT_NEAR(a.swing1, b.swing1, 0.01f) << i;
    EXPECT_NEAR(a.swing2, b.swing2, 0.01f) << i;
    EXPECT_NEAR(a.twist, b.twist, 0.01f) << i;
  }
  EXPECT_GT(largest, 15.0f) << "it did swing";
  EXPECT_LT(largest, 35.0f) << "it stayed inside the limits";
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
  // Twenty metres below the floor it may still be seen falling: it falls on.
  const Throw below = ThrowJoinedPair(-20.0f);
  EXPECT_FALSE(below.sleeping);
  EXPECT_GT(below.drop, 2.0f);
  // Far below the floor nothing could ever stop the pair again: it sleeps where it is, joined.
  const Throw farBelow = ThrowJoinedPair(-200.0f);
  EXPECT_TRUE(farBelow.sleeping);
  EXPECT_LE(farBelow.separation, 0.05f);
  EXPECT_LT(farBelow.drop, 0.1f);
}

}  // namespace
}  // namespace physics_test
