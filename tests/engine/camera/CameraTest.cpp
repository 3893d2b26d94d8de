/*
 * Checks how a camera maps world points to screen pixels and back, how its aspect follows the
 * screen, and which camera counts as the main one. The projection tests share a fixture with a
 * portrait screen of 1080 by 1920 held in the input state, from which the camera takes its aspect
 * unless one is set. Screen points carry their depth in z, which is what makes the way back to a
 * world point possible.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "support/Vec3Near.h"

using engine::Camera;
using engine::Vec3;

namespace {

using testing_support::ExpectNear;

struct ProjectionCase {
  const char* name;
  bool orthographic;
  Vec3 cameraPosition;
  Vec3 cameraEuler;
  Vec3 world;
};

// Serves both the parameterised test and the plain TEST_F ones. The plain ones run without a
// parameter, so they must not call GetParam().
class Projection : public ::testing::TestWithParam<ProjectionCase> {
 protected:
  Projection() {
    e.GetSystem<engine::InputState>().SetScreenSize(1080, 1920);
    auto& go = e.CreateObject("cam");
    cam = &go.AddComponent<Camera>();
  }
  engine::Engine e;
  Camera* cam = nullptr;
};

TEST_P(Projection, WorldToScreenAndBackIsTheSamePoint) {
  const ProjectionCase& c = GetParam();
  cam->Orthographic(c.orthographic);
  cam->transform().Position(c.cameraPosition);
  cam->transform().EulerAngles(c.cameraEuler);
  const Vec3 screen = cam->WorldToScreenPoint(c.world);
  // z is the distance along the camera's forward.
  EXPECT_NEAR(screen.z, glm::dot(c.world - c.cameraPosition, cam->transform().Forward()), 1e-3f);
  ExpectNear(cam->ScreenToWorldPoint(screen), c.world, 1e-3f);
}

// PerspectiveOffScreen lies well outside the view: with the default 60 degree field, half the
// height at distance 3 is about 1.7, and the point is 40 down. The round trip has to hold there
// too, so the result must not be clamped to the screen.
INSTANTIATE_TEST_SUITE_P(
    Points, Projection,
    ::testing::Values(ProjectionCase{"PerspectiveAhead", false, {0, 0, 0}, {0, 0, 0}, {1, 2, 10}},
                      ProjectionCase{"PerspectiveTurned", false, {5, 3, -2}, {20, 135, 0}, {-4, 1, -9}},
                      ProjectionCase{"PerspectiveOffScreen", false, {0, 0, 0}, {0, 0, 0}, {50, -40, 3}},
                      ProjectionCase{"OrthographicAhead", true, {0, 0, 0}, {0, 0, 0}, {3, -4, 7}},
                      ProjectionCase{"OrthographicTurned", true, {1, 10, 1}, {90, 0, 0}, {2, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Projection, KnownScreenPositions) {
  cam->FieldOfView(90.0f);
  // Straight ahead is the screen's centre; origin is the bottom-left.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 4}), {540, 960, 4}, 1e-2f);
  // At a vertical field of view of 90, the top edge at distance 4 is 4 units up.
  ExpectNear(cam->WorldToScreenPoint({0, 4, 4}), {540, 1920, 4}, 1e-2f);
  // Half the width is half the height times the aspect: 4 * 1080 / 1920 = 2.25 units at this
  // distance, so the point sits in the bottom-left corner.
  ExpectNear(cam->WorldToScreenPoint({-4 * 1080.0f / 1920.0f, -4, 4}), {0, 0, 4}, 1e-2f);
  // +X is to the right on screen.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 4}).x, 540.0f);

  cam->Orthographic(true);
  cam->OrthographicSize(5.0f);
  // The orthographic size is half the visible height, so 5 units up meets the top edge at distance
  // 100 just as it would at 1.
  ExpectNear(cam->WorldToScreenPoint({0, 5, 100}), {540, 1920, 100}, 1e-2f);
  ExpectNear(cam->WorldToScreenPoint({0, -5, 1}), {540, 0, 1}, 1e-2f);
}

TEST_F(Projection, AspectFollowsTheScreenUnlessSet) {
  EXPECT_FLOAT_EQ(cam->Aspect(), 1080.0f / 1920.0f);
  e.GetSystem<engine::InputState>().SetScreenSize(2340, 1080);
  EXPECT_FLOAT_EQ(cam->Aspect(), 2340.0f / 1080.0f);
  cam->Aspect(1.0f);
  EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
  cam->Aspect(-2.0f);  // refused
  EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
  // Drops the fixed value, so the aspect follows the 2340 by 1080 screen again.
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->Aspect(), 2340.0f / 1080.0f);
}

TEST_F(Projection, PointInTheCameraPlaneGivesFiniteValues) {
  // The camera stands at the origin, so this point has depth 0, and a plain perspective divide
  // would give infinity.
  const Vec3 s = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  // Not a number is refused and the field of view keeps its default of 60.
  cam->FieldOfView(std::nanf(""));
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 60.0f);
}

TEST(MainCamera, IsTheEnabledCameraTaggedMainCamera) {
  engine::Engine e;
  EXPECT_EQ(Camera::Main(e), nullptr);
  e.CreateObject("other").AddComponent<Camera>();
  auto& go = e.CreateObject("main");
  auto& main = go.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(e), nullptr);
  go.Tag("MainCamera");
  EXPECT_EQ(Camera::Main(e), &main);
  // The overload without an argument has to find the same camera while this engine exists.
  EXPECT_EQ(Camera::Main(), &main);
  main.Enabled(false);
  EXPECT_EQ(Camera::Main(e), nullptr);
  main.Enabled(true);
  // The component is enabled again here, so only its inactive object rules it out.
  go.SetActive(false);
  EXPECT_EQ(Camera::Main(e), nullptr);
}

}  // namespace
