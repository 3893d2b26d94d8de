/*
 * Runs the hero's visual components on a bare engine and reads the results back from transforms,
 * cameras and particle settings. Inputs are in place before the frames that use them, and time
 * passes only through Frame, so elapsed seconds are the frame count divided by 60. The
 * parameterised tests compare one settled result with a number worked out from distance, screen
 * shape or starting angle. The others follow a component over time to see it move, stop or be
 * reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/EffectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/InputState.h"
#include "game/hero/CameraConstantWidth.h"
#include "game/hero/CameraParallax.h"
#include "game/hero/ForceParticles.h"
#include "game/hero/ForceParticlesController.h"
#include "game/hero/ObjectRotateControl.h"
#include "game/hero/StepsController.h"

namespace {

using engine::Vec3;

class Effects : public ::testing::Test {
 protected:
  Effects() { e.GetLogger().SetConsole(false); }
  void Frame(int frames = 1) { e.RunFrames(frames, 1.0f / 60.0f); }
  engine::Engine e;
};

struct StreamCase {
  const char* name;
  float distance;
  float upper;
};

class Stream : public Effects, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Stream, LifetimeGrowsWithTheWeaponsDistance) {
  auto& hand = e.CreateObject("Hand");
  hand.transform().Position(Vec3(1, 1, 0));
  auto& weapon = e.CreateObject("Weapon");
  weapon.transform().Position(Vec3(1, 1, GetParam().distance));
  auto& effect = e.CreateObject("Stream");
  effect.transform().Position(Vec3(1, 1, -1));  // behind the hand: it aims from here, then moves
  auto& particles = effect.AddComponent<engine::ParticleSystem>();
  auto& stream = effect.AddComponent<ForceParticles>();
  stream._handTransform = &hand;
  auto& controller = e.CreateObject("Hero").AddComponent<ForceParticlesController>();
  // The controller hands the target on to the streams in this list; the stream is never given one
  // directly.
  controller._forceParticles.emplace_back(&stream);
  Frame();
  EXPECT_TRUE(particles.Main().startLifetime.IsConstant());  // idle until given a target

  controller.ActivateParticles(&weapon.transform());
  Frame();
  EXPECT_EQ(effect.transform().Position(), hand.transform().Position());
  // Hand, weapon and starting point share x and y, so the right aim is straight along +z, where
  // the dot product of the two unit vectors is 1.
  EXPECT_NEAR(glm::dot(effect.transform().Forward(), Vec3(0, 0, 1)), 1.0f, 1e-4f);
  // Only the upper end of the lifetime range follows the distance; the lower end is 0.1 in all the
  // cases.
  EXPECT_FLOAT_EQ(particles.Main().startLifetime.min, 0.1f);
  EXPECT_NEAR(particles.Main().startLifetime.max, GetParam().upper, 1e-3f);
}

// Growth is not proportional: from 20 to 40 the distance doubles, yet the upper lifetime gains
// only about 0.21, from 2.6370 to 2.8466.
INSTANTIATE_TEST_SUITE_P(Distances, Stream,
                         ::testing::Values(StreamCase{"Near", 2.0f, 0.2239f}, StreamCase{"Mid", std::sqrt(90.0f), 1.0f},
                                           StreamCase{"Far", 20.0f, 2.6370f}, StreamCase{"Beyond", 40.0f, 2.8466f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WidthCase {
  const char* name;
  bool orthographic;
  int width;
  int height;
  // 0 keeps the visible width of the design screen, 1 keeps its height.
  float widthOrHeight;
  float expected;  // field of view, or orthographic size
};

class ConstantWidth : public Effects, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ConstantWidth, KeepsTheDesignViewOnOtherScreens) {
  const WidthCase& c = GetParam();
  e.GetSystem<engine::InputState>().SetScreenSize(c.width, c.height);
  auto& go = e.CreateObject("Camera");
  auto& camera = go.AddComponent<engine::Camera>();
  camera.Orthographic(c.orthographic);
  // The camera gets its view before CameraConstantWidth is added, so 60 degrees and size 5 are the
  // design values being adapted.
  camera.FieldOfView(60.0f);
  camera.OrthographicSize(5.0f);
  go.AddComponent<CameraConstantWidth>().m_WidthOrHeight = c.widthOrHeight;
  Frame();
  EXPECT_NEAR(c.orthographic ? camera.OrthographicSize() : camera.FieldOfView(), c.expected, 0.01f);
}

// The design screen is 720 by 1280, an aspect of 0.5625. Keeping its width at 1080 by 2340
// (0.4615) needs tan(v/2) = tan(30) x 0.5625 / 0.4615 = 0.7037, so v is 70.26 degrees. The
// orthographic size scales by the same ratio, from 5 to about 6.09. With the height kept, both
// values stay as they were.
INSTANTIATE_TEST_SUITE_P(Screens, ConstantWidth,
                         ::testing::Values(WidthCase{"TallPhoneKeepsWidth", false, 1080, 2340, 0.0f, 70.26f},
                                           WidthCase{"DesignScreen", false, 720, 1280, 0.0f, 60.0f},
                                           WidthCase{"TallPhoneKeepsHeight", false, 1080, 2340, 1.0f, 60.0f},
                                           WidthCase{"OrthographicKeepsWidth", true, 1080, 2340, 0.0f,
                                                     5.0f * (2340.0f / 1080.0f) * 0.5625f},
                                           WidthCase{"OrthographicKeepsHeight", true, 1080, 2340, 1.0f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class Parallax : public Effects {
 protected:
  // Nests the camera under its parent because the tilt is split between them: pitch is read from
  // the camera, yaw from the parent.
  Parallax() {
    parent = &e.CreateObject("CameraParent");
    camera = &e.CreateObject("Camera", &parent->transform());
    camera->AddComponent<CameraParallax>().m_CameraParent = parent;
  }
  engine::Gyroscope& Gyro() { return e.GetSystem<engine::InputState>().Gyro(); }
  // Turns an angle read back in [0, 360) into a signed one, so 358 becomes -2 and can be compared
  // with a limit on either side of zero.
  static float Signed(float a) { return a > 180.0f ? a - 360.0f : a; }
  engine::GameObject* parent = nullptr;
  engine::GameObject* camera = nullptr;
};

TEST_F(Parallax, TiltAddsUpWithinTheLimitsAndHoldsWhenThePhoneStops) {
  Frame();
  EXPECT_TRUE(Gyro().Enabled());
  // Each angle moves against its rate: -0.3 about x raises the pitch, 0.3 about y lowers the yaw.
  Gyro().FeedRotationRate(Vec3(-0.3f, 0.3f, 0));
  Frame(30);  // 0.5 s: 0.3 x 5 x 0.5 = 0.75 degrees each way
  EXPECT_NEAR(Signed(camera->transform().LocalEulerAngles().x), 0.75f, 1e-2f);
  EXPECT_NEAR(Signed(parent->transform().LocalEulerAngles().y), -0.75f, 1e-2f);
  Gyro().FeedRotationRate(Vec3(0.0f));
  // Half a second without rotation must leave the tilt as it is, with no drift back to the centre.
  Frame(30);
  EXPECT_NEAR(Signed(camera->transform().LocalEulerAngles().x), 0.75f, 1e-2f);
  // Unlimited, 20 x 5 x 2 s would add 200 degrees; both axes stop at 3 instead.
  Gyro().FeedRotationRate(Vec3(-20.0f, 20.0f, 0));
  Frame(120);
  EXPECT_NEAR(Signed(camera->transform().LocalEulerAngles().x), 3.0f, 1e-3f);
  EXPECT_NEAR(Signed(parent->transform().LocalEulerAngles().y), -3.0f, 1e-3f);
}

struct AngleCase {
  const char* name;
  float startYaw;
  float clampedYaw;
};

class ParallaxAngles : public Parallax, public ::testing::WithParamInterface<AngleCase> {};

// Angles read back in [0, 360); above 180 they count as negative, 180 itself as positive.
TEST_P(ParallaxAngles, ReadsAnglesAroundZero) {
  parent->transform().LocalEulerAngles(Vec3(0, GetParam().startYaw, 0));
  Frame();
  EXPECT_NEAR(Signed(parent->transform().LocalEulerAngles().y), GetParam().clampedYaw, 1e-3f);
}

// The starting yaw is made signed first and then limited to 3 degrees either way. 270 reads as -90
// and ends at -3, where an unsigned reading would end at +3; 358 reads as -2 and is already within
// the limit.
INSTANTIATE_TEST_SUITE_P(Angles, ParallaxAngles,
                         ::testing::Values(AngleCase{"TwoSeventyIsMinusNinety", 270.0f, -3.0f},
                                           AngleCase{"OneEightyStays", 180.0f, 3.0f},
                                           AngleCase{"SmallTurnKept", 358.0f, -2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Effects, RotationWithoutLoopTurnsOnceAndStops) {
  // Content fields are set before Awake when built from a template; do the same here.
  engine::Template tmpl("Spinner");
  tmpl.Root().components.push_back(
      {"ObjectRotateControl",
       [](engine::GameObject& g) -> engine::Component& { return g.AddComponent<ObjectRotateControl>(); },
       [](engine::Component& c, engine::InstantiateContext&) {
         // The cast holds because the function above adds exactly this component type.
         auto& r = static_cast<ObjectRotateControl&>(c);
         r._rotateValue = Vec3(0, 90, 0);
         r._rotateSpeed = 0.5f;
       }});
  engine::GameObject& made = e.Instantiate(tmpl);
  Frame(45);
  EXPECT_NEAR(made.transform().EulerAngles().y, 90.0f, 1e-2f);
  // A second later the angle is still 90, which shows that the turn has ended and was not just
  // passing through.
  Frame(60);
  EXPECT_NEAR(made.transform().EulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(Effects, StepPuffsComeFromThePoolAtTheFootAndGoBackAfterTwoSeconds) {
  auto puff = std::make_shared<engine::Template>("Puff");
  auto& left = e.CreateObject("LeftLeg");
  left.transform().Position(Vec3(-0.2f, 0, 1));
  auto& right = e.CreateObject("RightLeg");
  right.transform().Position(Vec3(0.2f, 0, 1));
  auto& steps = e.CreateObject("Hero").AddComponent<StepsController>();
  steps._stepParticles = puff;
  steps._leftLeg = &left;
  steps._rightLeg = &right;
  auto& pool = e.GetSystem<engine::EffectPool>();

  steps.SpawnStepLeft();
  engine::GameObject* first = e.Find("Puff");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().Position(), left.transform().Position());
  // Without a parent the puff stays where the foot came down while the leg moves on.
  EXPECT_EQ(first->transform().Parent(), nullptr);
  // 110 frames are about 1.83 s and the 15 after them make 2.08 s, so the two checks lie on either
  // side of the two-second return.
  Frame(110);
  EXPECT_TRUE(first->ActiveSelf());
  Frame(15);
  EXPECT_FALSE(first->ActiveSelf());

  steps.SpawnStepRight();
  EXPECT_TRUE(first->ActiveSelf());  // the same instance, reused
  EXPECT_EQ(first->transform().Position(), right.transform().Position());
  // The puff that had gone back is out again, so none is left waiting; making a new one instead
  // would have left the first in the pool.
  EXPECT_EQ(pool.PooledCount(*puff), 0);
}

}  // namespace
