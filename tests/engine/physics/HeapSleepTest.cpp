// Islands sleep as a whole: bodies joined by touch or by a joint sleep together once all of them rest,
// and wake together; a heap of ragdolls still comes to rest and sleeps.
#include <gtest/gtest.h>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/SwingTwistJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/Stickman.h"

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
};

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

TEST_F(HingedToASleepingBody, TheBlockStaysAwakeWhileTheBarSwingsOnItAndBothSleepOnceStill) {
  Step();
  // Faster than its sleeping threshold (57 degrees a second) at the bottom of every swing.
  bar->AngularVelocity(Vec3(400.0f, 0.0f, 0.0f));
  float drift = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    drift = std::max(drift, Drift());
    ASSERT_FALSE(block->IsSleeping()) << "step " << i;
  }
  EXPECT_LT(drift, 0.05f);
  EXPECT_NEAR(block->Position().x, 0.65f, 0.05f);
  // The swing dies down (the hinge's damping and the block's friction): the two sleep together.
  bool together = true;
  for (int i = 0; i < 1500 && !(block->IsSleeping() && bar->IsSleeping()); ++i) {
    Step();
    together = together && block->IsSleeping() == bar->IsSleeping();
  }
  EXPECT_TRUE(together);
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

// Six stickmen dropped into a heap: it comes to rest and sleeps whole within 6 s of the fall, a ball
// rolled into it wakes it, and it sleeps again; no joint opens by 5 cm meanwhile.
TEST_F(HeapSleepTest, AHeapOfRagdollsSleepsWakesWhenStruckAndSleepsAgain) {
  Floor();
  std::vector<std::vector<StickmanLimb>> heap;
  for (int i = 0; i < 6; ++i)
    heap.push_back(Stickman(e, "man" + std::to_string(i), Vec3(0.1f * i, 0.3f + 0.35f * i, 0.07f * (i % 3)),
                            static_cast<std::uint32_t>(i + 1)));
  auto allAsleep = [&] {
    for (const auto& man : heap)
      for (const StickmanLimb& l : man)
        if (!l.body->IsSleeping()) return false;
    return true;
  };
  auto widest = [&] {
    float w = 0.0f;
    for (const auto& man : heap) w = std::max(w, WidestJointGap(man));
    return w;
  };
  int steps = 0;
  float gap = 0.0f;
  for (; steps < 300 && !allAsleep(); ++steps) {
    Step();
    gap = std::max(gap, widest());
  }
  EXPECT_TRUE(allAsleep()) << "after " << steps << " steps";
  auto& ball = *Ball("ball", Vec3(-3.0f, 0.5f, 0.0f)).GetComponent<engine::Rigidbody>();
  ball.Mass(10.0f);
  ball.Velocity(Vec3(6.0f, 0.0f, 0.0f));
  bool woke = false;
  for (int i = 0; i < 60; ++i) {
    Step();
    woke = woke || !heap[0][0].body->IsSleeping();
    gap = std::max(gap, widest());
  }
  EXPECT_TRUE(woke);
  for (steps = 0; steps < 300 && !allAsleep(); ++steps) {
    Step();
    gap = std::max(gap, widest());
  }
  EXPECT_TRUE(allAsleep()) << "after " << steps << " steps";
  EXPECT_LT(gap, 0.05f);
}

}  // namespace
}  // namespace physics_test
