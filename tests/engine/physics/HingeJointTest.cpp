#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {
namespace {

using engine::HingeJoint;
using engine::Rigidbody;

// A bar of length 2 lying along +X from a hinge at the origin that turns about world Z.
class Hinge : public PhysicsTest {
 protected:
  void SetUp() override {
    bar.transform().Position(Vec3(1, 0, 0));
    auto& box = bar.AddComponent<engine::BoxCollider>();
    box.Size(Vec3(2, 0.2f, 0.2f));
    body = &bar.AddComponent<Rigidbody>();
    body->AngularDamping(0.0f);
    joint = &bar.AddComponent<HingeJoint>();
    joint->Anchor(Vec3(-1, 0, 0));
    joint->Axis(Vec3(0, 0, 1));
  }

  // The bar's direction about Z, in degrees (0 along +X, positive toward +Y).
  float BarAngle() const {
    const Vec3 along = bar.transform().Right();
    return glm::degrees(std::atan2(along.y, along.x));
  }

  engine::GameObject& bar = e.CreateObject("bar");
  Rigidbody* body = nullptr;
  HingeJoint* joint = nullptr;
};

TEST_F(Hinge, HoldsTheAnchorInPlace) {
  Step(50);  // swings down under gravity
  const Vec3 anchor = bar.transform().TransformPoint(Vec3(-1, 0, 0));
  EXPECT_LT(glm::length(anchor), 0.02f);
  EXPECT_LT(BarAngle(), -45.0f);
  EXPECT_NEAR(joint->Angle(), BarAngle(), 1.0f);
}

TEST_F(Hinge, LimitsHold) {
  joint->UseLimits(true);
  joint->Limits({-20.0f, 20.0f});
  Step(100);
  EXPECT_GT(BarAngle(), -22.0f);
  EXPECT_NEAR(joint->Angle(), -20.0f, 2.0f);
}

TEST_F(Hinge, MotorTurnsAtItsSpeed) {
  body->UseGravity(false);
  joint->Motor({90.0f, 1000.0f});
  joint->UseMotor(true);
  Step(25);  // half a second
  EXPECT_NEAR(body->AngularVelocity().z, 90.0f, 2.0f);
  EXPECT_NEAR(joint->Angle(), 45.0f, 3.0f);
  EXPECT_NEAR(BarAngle(), 45.0f, 3.0f);
}

TEST_F(Hinge, SpringPullsToItsTarget) {
  body->UseGravity(false);
  joint->Spring({50.0f, 5.0f, 45.0f});
  joint->UseSpring(true);
  Step(250);
  EXPECT_NEAR(joint->Angle(), 45.0f, 2.0f);
  EXPECT_NEAR(BarAngle(), 45.0f, 2.0f);
}

// A limited, driven or sprung hinge (a swung weapon on its pivot) is solved more thoroughly than
// contacts and free hinges: a heavy ball landing on the bar's far end barely moves its anchor.
TEST_F(Hinge, AHeldHingeStaysTightUnderAHeavyBlow) {
  joint->UseLimits(true);
  joint->Limits({-5.0f, 5.0f});
  body->UseGravity(false);
  auto& ball = e.CreateObject("ball");
  ball.transform().Position(Vec3(1.9f, 1.0f, 0.0f));
  ball.AddComponent<engine::SphereCollider>().Radius(0.3f);
  auto& heavy = ball.AddComponent<Rigidbody>();
  heavy.Mass(40.0f);
  heavy.Velocity(Vec3(0.0f, -20.0f, 0.0f));
  float worst = 0.0f;
  for (int i = 0; i < 15; ++i) {
    Step();
    worst = std::max(worst, glm::length(bar.transform().TransformPoint(Vec3(-1, 0, 0))));
  }
  EXPECT_LT(worst, 0.1f);  // solved as loosely as contacts, it gives by more than a quarter of a unit
}

TEST_F(Hinge, SettingsChangeAtRunTime) {
  // The loadout switch: a limited swing becomes a free, driven spin; a spring's target goes to 0.
  body->UseGravity(false);
  joint->UseLimits(true);
  joint->Limits({-10.0f, 10.0f});
  joint->Motor({180.0f, 1000.0f});
  joint->UseMotor(true);
  Step(50);
  EXPECT_NEAR(joint->Angle(), 10.0f, 2.0f);
  joint->UseLimits(false);
  Step(25);
  EXPECT_GT(joint->Angle(), 60.0f);

  joint->UseMotor(false);
  engine::JointSpring spring{80.0f, 8.0f, 45.0f};
  joint->Spring(spring);
  joint->UseSpring(true);
  Step(200);
  EXPECT_NEAR(joint->Angle(), 45.0f, 2.0f);
  spring = joint->Spring();
  spring.targetPosition = 0.0f;
  joint->Spring(spring);
  Step(200);
  EXPECT_NEAR(joint->Angle(), 0.0f, 2.0f);
  EXPECT_EQ(joint->Spring().spring, 80.0f);
}

TEST_F(Hinge, ConnectedBodyCarriesTheHinge) {
  auto& base = e.CreateObject("base");
  auto& baseBody = base.AddComponent<Rigidbody>();
  baseBody.UseGravity(false);
  baseBody.Mass(100.0f);
  body->UseGravity(false);
  joint->ConnectedBody(&baseBody);
  Step();
  baseBody.Velocity(Vec3(0, 0, 2));
  Step(50);
  EXPECT_GT(bar.transform().Position().z, 1.5f);  // dragged along by the hinge
  EXPECT_TRUE(joint->IsActive());
}

TEST_F(Hinge, LimitsComingAndGoingKeepTheAngleTrue) {
  // A free joint is solved another way than a limited one: switching must neither jolt the bar nor
  // change what the angle reads. The base stays put, so the bar swings about a fixed hinge.
  auto& base = e.CreateObject("base");
  auto& baseBody = base.AddComponent<Rigidbody>();
  baseBody.IsKinematic(true);
  joint->ConnectedBody(&baseBody);
  joint->UseLimits(true);
  joint->Limits({-30.0f, 30.0f});
  Step(100);
  EXPECT_NEAR(joint->Angle(), -30.0f, 2.0f);
  joint->UseLimits(false);
  for (int i = 0; i < 10; ++i) {
    Step(5);
    EXPECT_NEAR(joint->Angle(), BarAngle(), 1.0f) << "free, after " << (i + 1) * 5 << " steps";
  }
  EXPECT_LT(BarAngle(), -45.0f);  // swung on past the old limit
  joint->Limits({-100.0f, -80.0f});
  joint->UseLimits(true);
  Step(150);
  EXPECT_GT(BarAngle(), -102.0f);
  EXPECT_LT(BarAngle(), -78.0f);
  EXPECT_NEAR(joint->Angle(), BarAngle(), 1.0f);
  const Vec3 anchor = bar.transform().TransformPoint(Vec3(-1, 0, 0));
  EXPECT_LT(glm::length(anchor - base.transform().Position()), 0.05f);
}

TEST_F(Hinge, LetsGoWhenItsConnectedBodyIsDestroyed) {
  auto& base = e.CreateObject("base");
  auto& baseBody = base.AddComponent<Rigidbody>();
  baseBody.UseGravity(false);
  joint->ConnectedBody(&baseBody);
  Step(2);
  ASSERT_TRUE(joint->IsActive());
  e.Destroy(base);
  Step(20);
  EXPECT_FALSE(joint->IsActive());
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  EXPECT_LT(bar.transform().Position().y, -0.2f);  // falls freely
}

TEST_F(Hinge, KeepsItsZeroAngleWhenTheBodysShapeChanges) {
  body->UseGravity(false);
  joint->Spring({50.0f, 5.0f, 30.0f});
  joint->UseSpring(true);
  Step(200);
  ASSERT_NEAR(joint->Angle(), 30.0f, 2.0f);
  // A weapon variant's volume appears on a child: the body's shape is rebuilt.
  auto& head = e.CreateObject("head", &bar.transform());
  head.transform().LocalPosition(Vec3(1, 0, 0));
  head.AddComponent<engine::SphereCollider>().Radius(0.3f);
  Step(100);
  EXPECT_NEAR(joint->Angle(), 30.0f, 2.0f);
}

TEST_F(Hinge, BadSettingsAreRefused) {
  engine::LogCapture log;
  joint->Limits({30.0f, -30.0f});
  joint->Axis(Vec3(0.0f));
  joint->Motor({10.0f, -1.0f});
  joint->Spring({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
  EXPECT_EQ(joint->Limits().min, -45.0f);
  EXPECT_EQ(joint->Axis(), Vec3(0, 0, 1));
  EXPECT_EQ(joint->Motor().force, 0.0f);
  EXPECT_EQ(joint->Spring().spring, 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

TEST_F(PhysicsTest, HingeWithoutABodyWarnsAndHoldsNothing) {
  engine::LogCapture log;
  auto& go = e.CreateObject("lonely");
  auto& joint = go.AddComponent<HingeJoint>();
  Step(3);
  EXPECT_FALSE(joint.IsActive());
  EXPECT_TRUE(log.Contains("HingeJoint: the object has no Rigidbody; the joint holds nothing until one is added",
                           engine::LogLevel::Warning));
}

}  // namespace
}  // namespace physics_test
