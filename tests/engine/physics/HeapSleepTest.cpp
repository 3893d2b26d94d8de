// A heap sleeps part by part: bodies at rest sleep beside moving ones, which rest on them, push off
// them and hang from them as from the track, until a hard touch wakes them.
#include <gtest/gtest.h>

#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class HeapSleepTest : public PhysicsTest {
 protected:
  engine::Rigidbody& Box(const std::string& name, Vec3 at, Vec3 size = Vec3(1.0f), float mass = 1.0f) {
    auto& go = e.CreateObject(name);
    go.transform().Position(at);
    go.AddComponent<engine::BoxCollider>().Size(size);
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.Mass(mass);
    body.SleepThreshold(engine::Vec2(0.8f, 57.0f));
    return body;
  }

  // Four unit boxes lying side by side on the floor, touching, from x = 0 to x = 3.
  std::vector<engine::Rigidbody*> Row() {
    std::vector<engine::Rigidbody*> row;
    for (int i = 0; i < 4; ++i) row.push_back(&Box("box" + std::to_string(i), Vec3(1.0f * i, 0.5f, 0.0f)));
    return row;
  }
};

TEST_F(HeapSleepTest, ABodyMovingOnAHeapLetsTheRestOfItSleepAndRestsOnIt) {
  Floor();
  const std::vector<engine::Rigidbody*> row = Row();
  auto& ball = *Ball("ball", Vec3(0.0f, 1.5f, 0.0f)).GetComponent<engine::Rigidbody>();
  float lowest = 10.0f;
  for (int i = 0; i < 150; ++i) {
    // Slid along the top of the row, slower than a touch that wakes.
    ball.Velocity(Vec3(0.3f, ball.Velocity().y, 0.0f));
    Step();
    if (i < 60) continue;
    lowest = std::min(lowest, ball.Position().y);
    for (const engine::Rigidbody* b : row) ASSERT_TRUE(b->IsSleeping()) << b->gameObject()->Name() << " step " << i;
  }
  EXPECT_FALSE(ball.IsSleeping());
  EXPECT_GT(ball.Position().x, 0.6f);
  // Riding on the sleeping boxes, not sinking into them.
  EXPECT_GT(lowest, 1.48f);
}

TEST_F(HeapSleepTest, AHeavyBodyLaidOnASleepingLightOneStaysOnItStill) {
  Floor();
  engine::Rigidbody& lower = Box("lower", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), 0.1f);
  Step(60);
  ASSERT_TRUE(lower.IsSleeping());
  engine::Rigidbody& upper = Box("upper", Vec3(0.0f, 1.51f, 0.0f), Vec3(1.0f), 50.0f);
  float lowest = 10.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    lowest = std::min(lowest, upper.Position().y);
    if (i >= 10) fastest = std::max(fastest, glm::length(upper.Velocity()));
  }
  EXPECT_GT(lowest, 1.49f);
  EXPECT_LT(fastest, 0.05f);
  EXPECT_NEAR(lower.Position().y, 0.5f, 0.01f);
  EXPECT_TRUE(upper.IsSleeping());
}

struct Throw {
  float speed;
  bool wakes;
};

class StruckSleepingBody : public HeapSleepTest, public ::testing::WithParamInterface<Throw> {};

// A ball thrown along the floor into the first box of a sleeping row.
TEST_P(StruckSleepingBody, WakesAndMovesOnlyWhenStruckHard) {
  Floor();
  const std::vector<engine::Rigidbody*> row = Row();
  Step(60);
  for (const engine::Rigidbody* b : row) ASSERT_TRUE(b->IsSleeping());
  auto& ball = *Ball("ball", Vec3(-2.0f, 0.5f, 0.0f)).GetComponent<engine::Rigidbody>();
  ball.Velocity(Vec3(GetParam().speed, 0.0f, 0.0f));
  bool woke = false;
  for (int i = 0; i < 50; ++i) {
    Step();
    woke = woke || !row[0]->IsSleeping();
  }
  EXPECT_EQ(woke, GetParam().wakes);
  if (GetParam().wakes) {
    EXPECT_GT(row[0]->Position().x, 0.2f);
  } else {
    EXPECT_NEAR(row[0]->Position().x, 0.0f, 0.001f);
  }
  // Never through the box.
  EXPECT_LT(ball.Position().x, row[0]->Position().x - 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Throws, StruckSleepingBody, ::testing::Values(Throw{8.0f, true}, Throw{0.3f, false}),
                         [](const ::testing::TestParamInfo<Throw>& info) {
                           return info.param.wakes ? "Hard" : "Gentle";
                         });

// A block resting on a ledge with a bar hinged to its side, swinging beside the ledge.
class HingedToASleepingBody : public HeapSleepTest {
 protected:
  HingedToASleepingBody() {
    auto& ledge = e.CreateObject("ledge");
    ledge.transform().Position(Vec3(0.0f, 1.0f, 0.0f));
    ledge.AddComponent<engine::BoxCollider>().Size(Vec3(2.0f));
    block = &Box("block", Vec3(0.65f, 2.2f, 0.0f), Vec3(0.6f, 0.4f, 0.6f), 5.0f);
    bar = &Box("bar", Vec3(1.1f, 1.7f, 0.0f), Vec3(0.1f, 1.0f, 0.1f), 0.5f);
    auto& hinge = bar->gameObject()->AddComponent<engine::HingeJoint>();
    hinge.ConnectedBody(block);
    hinge.Anchor(Vec3(0.0f, 0.5f, 0.0f));
    hinge.Axis(Vec3(1.0f, 0.0f, 0.0f));
  }

  // How far the bar's top has come from the point of the block it was hinged to.
  float Drift() const {
    const Vec3 top = bar->gameObject()->transform().TransformPoint(Vec3(0.0f, 0.5f, 0.0f));
    return glm::length(top - block->gameObject()->transform().TransformPoint(Vec3(0.45f, 0.0f, 0.0f)));
  }

  engine::Rigidbody* block = nullptr;
  engine::Rigidbody* bar = nullptr;
};

TEST_F(HingedToASleepingBody, TheBarSwingsOnWhileTheBlockSleepsAndStaysAttached) {
  Step();
  // Faster than its sleeping threshold (57 degrees a second) at the bottom of every swing.
  bar->AngularVelocity(Vec3(400.0f, 0.0f, 0.0f));
  float drift = 0.0f;
  int blockAsleep = 0;
  float latestSwing = 0.0f;
  for (int i = 0; i < 200; ++i) {
    Step();
    drift = std::max(drift, Drift());
    blockAsleep += block->IsSleeping() ? 1 : 0;
    if (i >= 150) latestSwing = std::max(latestSwing, glm::length(bar->AngularVelocity()));
  }
  EXPECT_GT(blockAsleep, 100);
  EXPECT_GT(latestSwing, 57.0f);
  EXPECT_LT(drift, 0.05f);
  EXPECT_NEAR(block->Position().x, 0.65f, 0.01f);
}

TEST_F(HingedToASleepingBody, PushingTheSleepingBlockWakesTheBarWithIt) {
  Step(250);
  ASSERT_TRUE(block->IsSleeping());
  ASSERT_TRUE(bar->IsSleeping());
  block->Velocity(Vec3(0.0f, 0.0f, 1.5f));
  Step();
  EXPECT_FALSE(bar->IsSleeping());
  float drift = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Step();
    drift = std::max(drift, Drift());
  }
  EXPECT_GT(block->Position().z, 0.1f);
  EXPECT_LT(drift, 0.05f);
}

}  // namespace
}  // namespace physics_test
