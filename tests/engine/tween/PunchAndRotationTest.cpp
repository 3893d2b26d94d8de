/*
 * Checks two kinds of tween that work relative to the node's present state: punches, which swing
 * around a starting scale and come back to it, and relative rotations, which add a turn to the
 * orientation. The tests advance the engine by whole frames of 1/60 s and compare the transform
 * with values worked out from the elapsed time. Punches are judged by their peaks over the whole
 * run, then by the bare curve function. Rotations are judged by heading, or by comparing
 * quaternions where an angle would be ambiguous.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "TweenFixture.h"
#include "engine/tween/PunchDriver.h"

using engine::Ease;
using engine::LoopType;
using engine::Vec3;
using tween_test::TweenTest;

namespace {

struct PunchCase {
  const char* name;
  int vibrato;
  float elasticity;
  float duration;
};

class Punch : public TweenTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(Punch, SwingsAroundTheStartWithDecayingAmplitudeAndEndsExactlyThere) {
  const PunchCase c = GetParam();
  node.LocalScale(Vec3(1));
  engine::PunchLocalScale(node, Vec3(1.2f), c.duration, c.vibrato, c.elasticity).SetEase(Ease::InBack);
  // A duration of 0.2 s gives 12 frames. The loop stops one short of that, so the Frames(1) after
  // it is the frame that reaches the end.
  const int frames = static_cast<int>(std::ceil(c.duration * 60.0f));
  float highest = 1.0f, lowest = 1.0f, earlyPeak = 0.0f, latePeak = 0.0f;
  for (int i = 1; i < frames; ++i) {
    Frames(1);
    const float offset = node.LocalScale().x - 1.0f;
    highest = std::max(highest, node.LocalScale().x);
    lowest = std::min(lowest, node.LocalScale().x);
    // Compares the largest swing of the first quarter with that of the last. With 12 frames these
    // are frames 1 and 2 against 10 and 11.
    if (i < frames / 4) earlyPeak = std::max(earlyPeak, std::abs(offset));
    if (i > 3 * frames / 4) latePeak = std::max(latePeak, std::abs(offset));
  }
  EXPECT_GT(highest, 1.0f);
  // The strength is an offset added to the start, not a target, so the limit is 2.2 and not 1.2.
  EXPECT_LE(highest, 1.0f + 1.2f);
  if (c.elasticity > 0.0f) {
    EXPECT_LT(lowest, 1.0f);  // overshoots back past the start
  } else {
    EXPECT_GE(lowest, 1.0f);
  }
  EXPECT_LT(latePeak, earlyPeak);
  Frames(1);
  EXPECT_EQ(node.LocalScale(), Vec3(1));
}

// A vibrato of 0 still has to pass the checks on both sides of the start, so it must give at least
// one full swing.
INSTANTIATE_TEST_SUITE_P(Table, Punch,
                         ::testing::Values(PunchCase{"ComboLabel", 10, 1.0f, 0.2f},
                                           PunchCase{"BestComboLabel", 10, 1.0f, 0.3f},
                                           PunchCase{"SlowSoft", 3, 0.5f, 1.0f},
                                           PunchCase{"NoElasticity", 4, 0.0f, 1.0f},
                                           PunchCase{"ZeroVibratoSwingsOnce", 0, 1.0f, 0.5f},
                                           PunchCase{"OutOfRangeElasticity", 5, 7.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PunchCurve, IsZeroAtBothEndsAndStartsTowardsTheStrength) {
  EXPECT_EQ(engine::PunchCurve(0.0f, 10, 1.0f), 0.0f);
  EXPECT_EQ(engine::PunchCurve(1.0f, 10, 1.0f), 0.0f);
  EXPECT_GT(engine::PunchCurve(0.01f, 10, 1.0f), 0.0f);
  EXPECT_NEAR(engine::PunchCurve(0.025f, 10, 1.0f), 0.975f, 1e-5f);  // first crest: sin(pi/2) * (1 - t)
  // Three quarters into the first of ten swings the sine is -1. Elasticity scales this backward
  // half, and the decay is 1 - 0.075 = 0.925.
  EXPECT_NEAR(engine::PunchCurve(0.075f, 10, 0.5f), -0.5f * 0.925f, 1e-5f);
}

TEST_F(TweenTest, PunchMadeAfterKillAndResetStartsFromTheResetValue) {
  // The combo label: running tweens stopped, scale set to 1, then a fresh punch.
  engine::PunchLocalScale(node, Vec3(1.2f), 0.2f);
  // A third of the way through, so the scale is somewhere in mid-swing.
  Frames(4);
  // The order matters: a punch still running would write over the reset, and a new punch made
  // before the reset could take a mid-swing scale as its resting value.
  engine::KillTweens(node);
  node.LocalScale(Vec3(1));
  engine::PunchLocalScale(node, Vec3(1.2f), 0.2f);
  Frames(12);
  EXPECT_EQ(node.LocalScale(), Vec3(1));
}

float Yaw(const engine::Transform& t) { return engine::QuatToEuler(t.LocalRotation()).y; }

// Forward direction angle about +Y, measured continuously in [0, 360).
float Heading(const engine::Transform& t) {
  // With x as the first argument, +Z is heading 0 and +X is 90, the same sense as a positive yaw.
  const Vec3 f = t.LocalRotation() * engine::kForward;
  return engine::WrapDegrees(glm::degrees(std::atan2(f.x, f.z)));
}

TEST_F(TweenTest, RelativeRotationTakesAnglesPast360Literally) {
  // 720 degrees in 2 s is 6 degrees a frame, so the checks fall at 90, 180, 450 and 720. Taking
  // the shortest way to the final orientation would give no movement at all.
  engine::TweenRelativeRotation(node, Vec3(0, 720, 0), 2.0f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(Heading(node), 90.0f, 0.05f);
  Frames(15);
  EXPECT_NEAR(Heading(node), 180.0f, 0.05f);
  Frames(45);
  EXPECT_NEAR(Heading(node), 90.0f, 0.05f);  // 450 degrees: a quarter into the second lap
  Frames(45);
  // A quaternion and its negative are the same rotation, hence the absolute value; a result of 1
  // means the two agree.
  EXPECT_NEAR(glm::abs(glm::dot(node.LocalRotation(), engine::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(TweenTest, RelativeRotationsOnOneNodeAddUp) {
  node.LocalEulerAngles(Vec3(0, 10, 0));
  engine::TweenRelativeRotation(node, Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
  engine::TweenRelativeRotation(node, Vec3(0, 45, 0), 0.5f).SetEase(Ease::InOutSine);
  Frames(30);
  // After 0.5 s the first tween is halfway at 45 and the second has finished its 45, on top of the
  // initial 10. This works only if each tween adds its own change instead of writing a complete
  // rotation.
  EXPECT_NEAR(Yaw(node), 10.0f + 45.0f + 45.0f, 0.05f);
  Frames(30);
  EXPECT_NEAR(Yaw(node), 10.0f + 90.0f + 45.0f, 0.05f);
}

TEST_F(TweenTest, RelativeRotationIsAboutTheNodesOwnAxes) {
  node.LocalEulerAngles(Vec3(0, 90, 0));  // facing +X
  engine::TweenRelativeRotation(node, Vec3(90, 0, 0), 1.0f);
  Frames(60);
  // The turn is multiplied on the right, which applies it in the node's own frame. The reverse
  // order would turn the node about its parent's axes.
  const engine::Quat expected = engine::EulerToQuat(Vec3(0, 90, 0)) * engine::EulerToQuat(Vec3(90, 0, 0));
  EXPECT_NEAR(glm::abs(glm::dot(node.LocalRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, RelativeRotationLoops) {
  // Restart: every pass adds another turn; yoyo: back to where it began.
  auto& other = e.CreateObject("other");
  engine::TweenRelativeRotation(node, Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  engine::TweenRelativeRotation(other.transform(), Vec3(0, 90, 0), 1.0f).SetLoops(2, LoopType::Yoyo);
  Frames(150);
  // 2.5 passes of 90 degrees make 225. The yoyo finished its two passes after 2 s and must stay at
  // the start.
  EXPECT_NEAR(Heading(node), 225.0f, 0.05f);
  EXPECT_NEAR(glm::abs(glm::dot(other.transform().LocalRotation(), engine::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

}  // namespace
