#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/anim/Limb.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/TwoBoneSolver.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Shoulder at the origin, upper arm 1 along +X, forearm 0.8 further along +X, as a chain.
class ArmRigTest : public ::testing::Test {
 protected:
  // The nodes start as a straight arm with the elbow at (1, 0, 0) and the hand at (1.8, 0, 0). The
  // pole lies below the shoulder, so a bent elbow should point down.
  ArmRigTest() {
    elbow.transform().SetParent(&shoulder.transform(), false);
    elbow.transform().LocalPosition(Vec3(1, 0, 0));
    hand.transform().SetParent(&elbow.transform(), false);
    hand.transform().LocalPosition(Vec3(0.8f, 0, 0));
    pole.transform().Position(Vec3(0, -1, 0));
    rig.shoulder = shoulder;
    rig.elbow = elbow;
    rig.hand = hand;
    rig.target = target;
    rig.pole = pole;
  }
  // Both lengths are measured between world positions, so they show whether the rig only turned
  // the bones or also stretched them.
  float Upper() { return glm::length(elbow.transform().Position() - shoulder.transform().Position()); }
  float Lower() { return glm::length(hand.transform().Position() - elbow.transform().Position()); }

  // Must stay first: the references below are initialised from it in the order of declaration.
  engine::Engine e;
  engine::GameObject& shoulder = e.CreateObject("shoulder");
  engine::GameObject& elbow = e.CreateObject("elbow");
  engine::GameObject& hand = e.CreateObject("hand");
  engine::GameObject& target = e.CreateObject("target");
  engine::GameObject& pole = e.CreateObject("pole");
  engine::ArmRig& rig = e.CreateObject("arm").AddComponent<engine::ArmRig>();
};

struct ReachCase {
  const char* name;
  Vec3 target;
  Vec3 expectedHand;
  bool reached;
};

class ArmReach : public ArmRigTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ArmReach, HandGoesToTheTargetOrStraightTowardsItAtFullReach) {
  const ReachCase c = GetParam();
  target.transform().Position(c.target);
  e.Tick(kFrame);
  // With bones of 1 and 0.8 the hand can be from 0.2 (folded back) to 1.8 (straight) away from the
  // shoulder. A target outside that range leaves the hand on the same line at the nearer limit.
  EXPECT_NEAR(glm::length(hand.transform().Position() - c.expectedHand), 0.0f, 1e-4f);
  EXPECT_NEAR(Upper(), 1.0f, 1e-4f);
  EXPECT_NEAR(Lower(), 0.8f, 1e-4f);
  EXPECT_EQ(rig.Reached(), c.reached);
  // Close to the full 1.8 the arm is almost straight and the elbow hardly leaves the line to the
  // target, so its side is checked only for shorter reaches.
  if (c.reached && glm::length(c.target) < 1.79f) {
    EXPECT_LT(elbow.transform().Position().y, 0.0f);  // bent towards the pole
  }
}

// "Within" is about 1.16 from the shoulder and "Behind" about 1.26, both in range. A target at 10
// is pulled in to 1.8 and one at 0.1 pushed out to 0.2, and those two report that they were not
// reached.
INSTANTIATE_TEST_SUITE_P(Table, ArmReach,
                         ::testing::Values(ReachCase{"Within", Vec3(0.5f, 0.3f, 1.0f), Vec3(0.5f, 0.3f, 1.0f), true},
                                           ReachCase{"Behind", Vec3(-1.2f, 0.0f, 0.4f), Vec3(-1.2f, 0.0f, 0.4f), true},
                                           ReachCase{"BeyondReach", Vec3(0, 0, 10), Vec3(0, 0, 1.8f), false},
                                           ReachCase{"TooClose", Vec3(0.1f, 0, 0), Vec3(0.2f, 0, 0), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmRigTest, FollowsAMovingTargetEveryFrame) {
  for (int i = 0; i < 10; ++i) {
    // The furthest goal, (0.4, 0.9, 1), is about 1.40 away, so the hand can meet every one
    // exactly.
    const Vec3 goal(0.4f, 0.1f * i, 1.0f);
    target.transform().Position(goal);
    e.Tick(kFrame);
    EXPECT_NEAR(glm::length(hand.transform().Position() - goal), 0.0f, 1e-4f) << i;
  }
}

TEST_F(ArmRigTest, MissingNodesOrDegenerateTargetsLeaveTheArmAlone) {
  target.transform().Position(Vec3(0));  // on the shoulder
  e.Tick(kFrame);
  EXPECT_EQ(hand.transform().Position(), Vec3(1.8f, 0, 0));
#ifndef SWINGRUN_ASSERTS
  // Where assertions are on, a position that is not a number never gets into a Transform at all
  // (tests/engine/core/AssertTest.cpp); in a release build the rig still leaves the arm alone.
  target.transform().Position(Vec3(NAN, 0, 0));
  e.Tick(kFrame);
  EXPECT_EQ(hand.transform().Position(), Vec3(1.8f, 0, 0));
#endif
  e.Destroy(target);
  e.RunFrames(2, kFrame);
  EXPECT_EQ(hand.transform().Position(), Vec3(1.8f, 0, 0));
  EXPECT_FALSE(rig.Reached());
}

// The limbs of a skeleton's arm: an upper arm hanging from its pivot 0.5 above its middle and a forearm
// from 0.4 above its own, under a body whose Skeleton poses them straight out in front (its idle clip)
// before the rig, which comes first on the object, would have laid them.
class ArmRigLimbs : public ArmRigTest {
 protected:
  // The limbs' measures match the arm's. The upper limb's pivot falls on the body's origin and the
  // lower one's at 0.5 below the upper limb's middle, so the joints are 1 apart, the length of the
  // upper arm; the forearm's middle lies 0.4 from its joint, half of 0.8.
  ArmRigLimbs() {
    body.AddComponent<engine::Animator>();
    bodyRig = &body.AddComponent<engine::ArmRig>();
    upper = &Limb("upper", body, Vec3(0, -0.5f, 0), Vec3(0, 0.5f, 0));
    lower = &Limb("lower", *upper->gameObject(), Vec3(0, -0.9f, 0), Vec3(0, 0.4f, 0));
    body.AddComponent<engine::Skeleton>();  // after the limbs: it finds them when it wakes
    bodyRig->shoulder = shoulder;
    bodyRig->elbow = elbow;
    bodyRig->hand = hand;
    bodyRig->target = target;
    bodyRig->pole = pole;
    bodyRig->upperLimb = upper;
    bodyRig->lowerLimb = lower;
    rig.target = nullptr;  // the fixture's own rig stands aside
  }
  // The position is that of the limb's middle in its parent's space, while the pivot is given in
  // the limb's own space.
  engine::Limb& Limb(const char* name, engine::GameObject& parent, const Vec3& at, const Vec3& pivot) {
    auto& go = e.CreateObject(name, &parent.transform());
    go.transform().LocalPosition(at);
    auto& limb = go.AddComponent<engine::Limb>();
    limb.Pivot(pivot);
    limb.Clip(engine::AnimatorState::Idle, {engine::Vec4(0, -90, 0, 0)});
    return limb;
  }
  // Where the limb's joint is, and which way its middle lies from there.
  static Vec3 Joint(const engine::Limb& limb) { return limb.transform().TransformPoint(limb.Pivot()); }
  // The pivot must not sit at the limb's middle, or there would be no direction to normalise.
  static Vec3 Along(const engine::Limb& limb) { return glm::normalize(limb.transform().Position() - Joint(limb)); }

  engine::GameObject& body = e.CreateObject("body");
  engine::ArmRig* bodyRig = nullptr;
  engine::Limb* upper = nullptr;
  engine::Limb* lower = nullptr;
};

TEST_F(ArmRigLimbs, TheLimbsLieAlongTheReachingArmWhateverTheSkeletonPosed) {
  for (const Vec3 goal : {Vec3(0.5f, 0.3f, 1.0f), Vec3(-1.2f, 0.0f, 0.4f), Vec3(0.4f, 0.9f, 1.0f)}) {
    target.transform().Position(goal);
    e.Tick(kFrame);
    const Vec3 s = shoulder.transform().Position(), el = elbow.transform().Position(), h = hand.transform().Position();
    EXPECT_LT(glm::length(Joint(*upper) - s), 1e-4f);
    // Both directions are unit vectors, so a dot product above 0.9999 means they differ by less
    // than about 0.8 degrees. Together with the joint's position this fixes where the limb lies,
    // but not its twist about its own length.
    EXPECT_GT(glm::dot(Along(*upper), glm::normalize(el - s)), 0.9999f);
    EXPECT_LT(glm::length(Joint(*lower) - el), 1e-4f);
    EXPECT_GT(glm::dot(Along(*lower), glm::normalize(h - el)), 0.9999f);
  }
}

TEST_F(ArmRigLimbs, ALimbThePhysicsMovesIsLeftAlone) {
  target.transform().Position(Vec3(0.5f, 0.3f, 1.0f));
  e.Tick(kFrame);
  // The ragdoll has taken over: the animation stops and the limbs' bodies are switched on.
  body.GetComponent<engine::Animator>()->Enabled(false);
  // Gravity is off so that only the rig could move the limbs. A fall at 9.8 per second squared
  // would add about 0.0027 in one frame, more than the 0.001 allowed below.
  upper->gameObject()->AddComponent<engine::Rigidbody>().UseGravity(false);
  lower->gameObject()->AddComponent<engine::Rigidbody>().UseGravity(false);
  // Taken after the bodies are added and before the target moves, so any difference comes from the
  // last tick alone.
  const Vec3 upperAt = upper->transform().Position(), lowerAt = lower->transform().Position();
  // This goal is on the other side of the shoulder, so a rig that still drove the limbs would
  // swing them far beyond the tolerance.
  target.transform().Position(Vec3(-1.2f, 0.0f, 0.4f));
  e.Tick(kFrame);
  EXPECT_LT(glm::length(upper->transform().Position() - upperAt), 1e-3f);
  EXPECT_LT(glm::length(lower->transform().Position() - lowerAt), 1e-3f);
}

TEST(TwoBoneSolver, WorksOnLooseNodesToo) {
  // Both bones are 1 long and the goal is about 1.41 away, within their reach of 2. The last two
  // arguments are the same point, so nothing here settles which side the elbow takes, and the
  // checks cover only the hand and the bone lengths.
  const auto sol = engine::SolveTwoBone(Vec3(0), Vec3(0, 1, 0), Vec3(0, 2, 0), Vec3(1, 1, 0), Vec3(1, 1, 0));
  EXPECT_TRUE(sol.reached);
  EXPECT_NEAR(glm::length(sol.hand - Vec3(1, 1, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(sol.elbow), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(sol.hand - sol.elbow), 1.0f, 1e-5f);
}

}  // namespace
