// Sleeping: bodies at rest go to sleep, and whatever should move them wakes them again.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A ball that has lain still long enough to sleep.
class SleepTest : public PhysicsTest {
 protected:
  engine::Rigidbody& SleepingBall(const std::string& name, Vec3 at = Vec3(0.0f, 0.5f, 0.0f)) {
    auto& body = *Ball(name, at).GetComponent<engine::Rigidbody>();
    Step(150);
    EXPECT_TRUE(body.IsSleeping());
    return body;
  }
};

// A sleeping ball pushed slowly enough that one step moves it less than a centimetre: it must not
// fall asleep again where it was pushed.
class GentlePush : public PhysicsTest, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(GentlePush, IsNotLost) {
  Floor();
  auto& ball = *Ball("ball").GetComponent<engine::Rigidbody>();
  ball.SleepThreshold(GetParam());
  Step(150);
  ASSERT_TRUE(ball.IsSleeping());
  ball.Velocity(Vec3(0.3f, 0.0f, 0.0f));
  Step(25);
  EXPECT_GT(ball.Position().x, 0.05f);
}

// Asleep by its speed thresholds, or (with none) by lying in place.
INSTANTIATE_TEST_SUITE_P(SleepingBall, GentlePush,
                         ::testing::Values(engine::Vec2(0.8f, 57.0f), engine::Vec2(0.0f, 0.0f)));

TEST_F(SleepTest, ABodyDroppedOntoASleepingOneLandsOnItAndWakesIt) {
  Floor();
  engine::Rigidbody& lower = SleepingBall("lower");
  engine::Rigidbody& upper = *Ball("upper", Vec3(0.05f, 3.0f, 0.0f)).GetComponent<engine::Rigidbody>();
  bool woke = false;
  for (int i = 0; i < 60; ++i) {
    Step();
    woke = woke || !lower.IsSleeping();
  }
  EXPECT_TRUE(woke);
  // Lying on or beside the lower ball, never through it.
  EXPECT_GT(upper.Position().y, 0.45f);
  EXPECT_GE(glm::length(upper.Position() - lower.Position()), 0.95f);
}

TEST_F(SleepTest, ABodyNearASleepingOneButNotTouchingItLetsItSleep) {
  Floor();
  engine::Rigidbody& still = SleepingBall("still");
  // Rolling past 3 cm away: their boxes (widened by the contact margin) overlap, the balls never meet.
  engine::Rigidbody& rolling = *Ball("rolling", Vec3(-2.0f, 0.5f, 1.03f)).GetComponent<engine::Rigidbody>();
  rolling.Velocity(Vec3(2.0f, 0.0f, 0.0f));
  for (int i = 0; i < 100; ++i) {
    Step();
    ASSERT_TRUE(still.IsSleeping()) << "step " << i;
  }
  EXPECT_GT(rolling.Position().x, 0.5f);
}

}  // namespace
}  // namespace physics_test
