#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "support/Vec3Near.h"

using engine::CameraBrain;
using engine::CameraNoise;
using engine::Vec3;
using engine::VirtualCamera;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testing_support::ExpectNear;

class Rig : public ::testing::Test {
 protected:
  Rig() {
    auto& camGo = e.CreateObject("Main Camera");
    camGo.Tag("MainCamera");
    brain = &camGo.AddComponent<CameraBrain>();
    hero = &e.CreateObject("hero");
  }

  // Cameras made here share the hero as follow and look-at target, so they differ just in offset
  // and priority; with the hero at the origin the expected view equals the offset.
  VirtualCamera& Vcam(const std::string& name, Vec3 offset, int priority) {
    auto& vc = e.CreateObject(name).AddComponent<VirtualCamera>();
    vc.Follow(hero);
    vc.LookAt(hero);
    vc.Offset(offset);
    vc.Priority(priority);
    return vc;
  }

  Vec3 View() const { return brain->transform().Position(); }

  engine::Engine e;
  CameraBrain* brain = nullptr;
  engine::GameObject* hero = nullptr;
};

TEST_F(Rig, FirstCameraCutsAndFollowsAndLooksAtTheTarget) {
  Vcam("run", {0, 5, -10}, 10);
  e.Tick(kFrame);
  ExpectNear(View(), {0, 5, -10}, 1e-3f);
  hero->transform().Position({3, 0, 20});
  e.Tick(kFrame);
  // The hero at (3, 0, 20) plus the offset (0, 5, -10) gives (3, 5, 10); the direction back to the
  // hero is then (0, -5, 10).
  ExpectNear(View(), {3, 5, 10}, 1e-3f);
  ExpectNear(brain->transform().Forward(), glm::normalize(Vec3(0, -5, 10)), 1e-3f);
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(Rig, HigherPriorityTakesOverWithAnEasedBlendOverItsTime) {
  Vcam("run", {0, 0, -10}, 10);
  // The offsets differ only in y, 0 against 20, so View().y / 20 reads directly as the eased
  // fraction of the blend.
  auto& high = Vcam("high", {0, 20, -10}, 5);
  e.Tick(kFrame);
  ExpectNear(View(), {0, 0, -10}, 1e-3f);

  high.Priority(11);  // what the finish fight does
  e.RunSeconds(0.5f, kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
  EXPECT_TRUE(brain->IsBlending());
  // A quarter of the 2 s blend: the in-out ease is still slow, well short of a quarter of the way.
  const float quarter = View().y / 20.0f;
  EXPECT_GT(quarter, 0.0f);
  EXPECT_LT(quarter, 0.25f);
  EXPECT_NEAR(quarter, CameraBrain::EaseInOut(0.25f), 0.02f);

  e.RunSeconds(0.5f, kFrame);
  EXPECT_NEAR(View().y / 20.0f, 0.5f, 0.02f);  // half-way at half time
  e.RunSeconds(1.0f, kFrame);
  ExpectNear(View(), {0, 20, -10}, 1e-3f);
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(Rig, BlendFollowsTheOutgoingCameraWhileTheTargetMoves) {
  Vcam("a", {0, 0, -10}, 10);
  auto& b = Vcam("b", {0, 0, -20}, 10);
  // Disabled before the first tick, so that "a" becomes live first and enabling "b" later starts a
  // blend.
  b.Enabled(false);
  e.Tick(kFrame);
  b.Enabled(true);  // equal priority, enabled later: it wins
  // Sixty frames are one second, half the 2 s blend. The hero stops at z = 59, with "a" at 49 and
  // "b" at 39, so the midpoint is 44.
  for (int i = 0; i < 60; ++i) {
    hero->transform().Position({0, 0, static_cast<float>(i)});
    e.Tick(kFrame);
  }
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
  // Half-way in time and ease: both cameras have moved along with the hero.
  EXPECT_NEAR(View().z, 59.0f - 15.0f, 0.3f);
}

TEST_F(Rig, SwitchDuringABlendStartsFromTheViewReached) {
  Vcam("a", {0, 0, 0}, 10);
  auto& b = Vcam("b", {10, 0, 0}, 5);
  auto& c = Vcam("c", {0, 10, 0}, 5);
  hero->transform().Position({0, 0, 100});
  e.Tick(kFrame);
  b.Priority(20);
  e.RunSeconds(1.0f, kFrame);
  // One second is half the blend from x = 0 to x = 10, so this is near (5, 0, 100); restarting
  // from either camera would miss it by about 5 units.
  const Vec3 reached = View();
  c.Priority(30);
  e.Tick(kFrame);
  ExpectNear(View(), reached, 0.05f);  // no jump
  e.RunSeconds(2.0f, kFrame);
  ExpectNear(View(), {0, 10, 100}, 1e-3f);
}

TEST_F(Rig, ZeroBlendCutsAndLosingTheLiveCameraHoldsTheView) {
  brain->DefaultBlend(0.0f);
  auto& a = Vcam("a", {0, 0, -10}, 10);
  auto& b = Vcam("b", {0, 0, -30}, 5);
  e.Tick(kFrame);
  b.Priority(20);
  e.Tick(kFrame);
  ExpectNear(View(), {0, 0, -30}, 1e-3f);
  e.Destroy(*b.gameObject());
  // Two frames pass before the view is read, so the check does not depend on the destruction
  // taking effect within the first.
  e.Tick(kFrame);
  e.Tick(kFrame);
  ExpectNear(View(), {0, 0, -10}, 1e-3f);  // back to the one left
  a.gameObject()->SetActive(false);
  e.Tick(kFrame);
  ExpectNear(View(), {0, 0, -10}, 1e-3f);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(Rig, DestroyedFollowTargetLeavesTheCameraWhereItWas) {
  auto& vc = Vcam("a", {0, 2, -5}, 10);
  hero->transform().Position({1, 0, 1});
  e.Tick(kFrame);
  e.Destroy(*hero);
  e.Tick(kFrame);
  e.Tick(kFrame);
  EXPECT_EQ(vc.Follow(), nullptr);
  // The hero's last position (1, 0, 1) plus the offset (0, 2, -5).
  ExpectNear(View(), {1, 2, -4}, 1e-3f);
}

TEST_F(Rig, TargetSpaceOffsetTurnsWithTheTargetAfterItsDamping) {
  auto& vc = Vcam("behind", {0, 5, -10}, 10);
  vc.OffsetSpace(VirtualCamera::FollowSpace::Target);
  vc.Damping(0.2f);
  // The first frame shown starts from the target's own turn: right behind it.
  hero->transform().Rotation(engine::EulerToQuat({0, 90, 0}));
  e.Tick(kFrame);
  ExpectNear(View(), {-10, 5, 0}, 1e-3f);
  // The target turns back at once; the offset catches up over the damping, about two thirds of the
  // way in 0.2 s and nearly all of it in a second, never overshooting.
  hero->transform().Rotation(engine::Quat(1, 0, 0, 0));
  auto bearing = [&] { return glm::degrees(std::atan2(-View().x, -View().z)); };
  float last = 90.0f;
  for (int i = 0; i < 12; ++i) {
    e.Tick(kFrame);
    EXPECT_LT(bearing(), last);
    EXPECT_GT(bearing(), 0.0f);
    last = bearing();
  }
  EXPECT_NEAR(last, 90.0f * std::exp(-1.0f), 3.0f);
  for (int i = 0; i < 48; ++i) e.Tick(kFrame);
  EXPECT_NEAR(bearing(), 0.0f, 1.0f);
  EXPECT_NEAR(glm::length(View() - Vec3(0, 5, 0)), 10.0f, 1e-3f);  // on its circle all the way
  // Without damping it turns with the target in the same frame.
  vc.Damping(0.0f);
  hero->transform().Rotation(engine::EulerToQuat({0, -90, 0}));
  e.Tick(kFrame);
  ExpectNear(View(), {10, 5, 0}, 1e-3f);
}

// Shake of a camera standing still, sampled over a second, at a given amplitude.
std::vector<Vec3> Shake(float amplitude, std::uint32_t seed) {
  // A new engine per call starts each run from the same state, which makes runs comparable sample
  // by sample.
  engine::Engine e;
  auto& brainGo = e.CreateObject("cam");
  brainGo.AddComponent<CameraBrain>();
  auto& vcGo = e.CreateObject("vc");
  vcGo.AddComponent<VirtualCamera>();
  auto& noise = vcGo.AddComponent<CameraNoise>();
  noise.Seed(seed);
  noise.AmplitudeGain(amplitude);
  std::vector<Vec3> out;
  for (int i = 0; i < 60; ++i) {
    e.Tick(kFrame);
    out.push_back(brainGo.transform().Position());
  }
  return out;
}

TEST(RigNoise, ScalesWithTheAmplitudeAndRepeatsForASeed) {
  const auto still = Shake(0.0f, 7);
  const auto one = Shake(1.0f, 7);
  const auto three = Shake(3.0f, 7);
  float largest = 0.0f;
  for (size_t i = 0; i < one.size(); ++i) {
    ExpectNear(still[i], Vec3(0.0f), 1e-6f);
    ExpectNear(three[i], 3.0f * one[i], 1e-5f);
    largest = std::max(largest, glm::length(one[i]));
  }
  EXPECT_GT(largest, 0.01f);  // it does shake
  // The bound is the length of an offset of 0.1 on both x and y, about 0.141, plus rounding slack.
  EXPECT_LE(largest, glm::length(Vec3(0.1f, 0.1f, 0.0f)) + 1e-5f);
  EXPECT_EQ(Shake(1.0f, 7), one);
  EXPECT_NE(Shake(1.0f, 8), one);
}

TEST(RigNoise, ShakeDoesNotBuildUpInTheVirtualCamera) {
  engine::Engine e;
  e.CreateObject("cam").AddComponent<CameraBrain>();
  auto& vcGo = e.CreateObject("vc");
  vcGo.transform().Position({1, 2, 3});
  vcGo.AddComponent<VirtualCamera>();
  vcGo.AddComponent<CameraNoise>().AmplitudeGain(5.0f);
  e.RunFrames(120, kFrame);
  ExpectNear(vcGo.transform().Position(), {1, 2, 3}, 1e-6f);
}

}  // namespace
