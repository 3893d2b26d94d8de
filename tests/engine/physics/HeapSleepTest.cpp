// Islands sleep as a whole: bodies joined by touch or by a joint sleep together once all of them rest,
// and wake together; a heap of ragdolls still comes to rest and sleeps.
#include <gtest/gtest.h>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/SwingTwistJoint.h"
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

  struct Limb {
    engine::Rigidbody* body;
    engine::SwingTwistJoint* joint;  // null for the pelvis
    Vec3 anchorOnParent;             // where it hangs, in its parent's own frame
  };

  // A stickman of seven capsules lying along x: a pelvis, a chest and a head above it, two arms from
  // the chest and two legs from the pelvis, all hanging from their anchors at the joints.
  std::vector<Limb> Ragdoll(const std::string& name, Vec3 at, std::uint32_t group) {
    std::vector<Limb> limbs;
    auto limb = [&](const char* part, Vec3 centre, float length, int parent, Vec3 anchor) {
      auto& go = e.CreateObject(name + part);
      go.transform().Position(at + centre);
      go.transform().EulerAngles(Vec3(0.0f, 0.0f, 90.0f));  // the capsule's length along x
      auto& capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule.Radius(0.08f);
      capsule.Height(length);
      auto& body = go.AddComponent<engine::Rigidbody>();
      // Set as the shipped enemy's limbs are.
      body.Mass(0.3f);
      body.AngularDamping(0.8f);
      body.SleepThreshold(engine::Vec2(0.5f, 115.0f));
      body.InertiaScale(6.0f);
      body.CollisionGroup(group);
      engine::SwingTwistJoint* joint = nullptr;
      Vec3 onParent(0.0f);
      if (parent >= 0) {
        onParent =
            limbs[static_cast<size_t>(parent)].body->gameObject()->transform().InverseTransformPoint(at + anchor);
        joint = &go.AddComponent<engine::SwingTwistJoint>();
        joint->ConnectedBody(limbs[static_cast<size_t>(parent)].body);
        // In the limb's own frame: its length runs along its y.
        joint->Anchor(go.transform().InverseTransformPoint(at + anchor));
        joint->Axis(Vec3(0.0f, 1.0f, 0.0f));
        joint->Limits(45.0f, 30.0f, 15.0f);
      }
      limbs.push_back({&body, joint, onParent});
    };
    limb("pelvis", Vec3(0.0f), 0.3f, -1, Vec3(0.0f));
    limb("chest", Vec3(0.35f, 0.0f, 0.0f), 0.4f, 0, Vec3(0.15f, 0.0f, 0.0f));
    limb("head", Vec3(0.7f, 0.0f, 0.0f), 0.25f, 1, Vec3(0.55f, 0.0f, 0.0f));
    limb("armL", Vec3(0.45f, 0.0f, 0.3f), 0.45f, 1, Vec3(0.3f, 0.0f, 0.1f));
    limb("armR", Vec3(0.45f, 0.0f, -0.3f), 0.45f, 1, Vec3(0.3f, 0.0f, -0.1f));
    limb("legL", Vec3(-0.4f, 0.0f, 0.12f), 0.55f, 0, Vec3(-0.15f, 0.0f, 0.1f));
    limb("legR", Vec3(-0.4f, 0.0f, -0.12f), 0.55f, 0, Vec3(-0.15f, 0.0f, -0.1f));
    return limbs;
  }

  // The widest gap between a limb's anchor and the point of its parent it hangs from.
  static float WidestGap(const std::vector<Limb>& limbs) {
    float widest = 0.0f;
    for (const Limb& l : limbs) {
      if (!l.joint) continue;
      const Vec3 onOwn = l.body->gameObject()->transform().TransformPoint(l.joint->Anchor());
      const Vec3 onParent = l.joint->ConnectedBody()->gameObject()->transform().TransformPoint(l.anchorOnParent);
      widest = std::max(widest, glm::length(onOwn - onParent));
    }
    return widest;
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
  std::vector<std::vector<Limb>> heap;
  for (int i = 0; i < 6; ++i)
    heap.push_back(Ragdoll("man" + std::to_string(i), Vec3(0.1f * i, 0.3f + 0.35f * i, 0.07f * (i % 3)),
                           static_cast<std::uint32_t>(i + 1)));
  auto allAsleep = [&] {
    for (const auto& man : heap)
      for (const Limb& l : man)
        if (!l.body->IsSleeping()) return false;
    return true;
  };
  auto widest = [&] {
    float w = 0.0f;
    for (const auto& man : heap) w = std::max(w, WidestGap(man));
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
