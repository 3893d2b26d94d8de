/*
 * Sends pointer presses, moves and releases into the UI event system and compares the touch, drag
 * and swipe events that come out. The fixture turns those events into text lines in one log, so a
 * test can check content and order with a single comparison. A pointer call is followed by a frame
 * before the result is read. Some tests go round the event system, either calling the handlers
 * directly or checking which component holds the shared instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/hero/InputSystem.h"
#include "game/hero/StartPlayJostick.h"

using engine::Vec2;
using Direction = InputSystem::SwipeDirection;

namespace {

const char* Name(Direction d) {
  switch (d) {
    case Direction::Up:
      return "Up";
    case Direction::Down:
      return "Down";
    case Direction::Right:
      return "Right";
    case Direction::Left:
      return "Left";
  }
  // A value outside the enum ends here, so it shows up in the log as a mismatch.
  return "?";
}

// A 1024 x 1024 screen, an orthographic main camera looking along +Z that shows one world unit per
// pixel (so world differences are exact), and the input surface stretched over the whole screen. Every event the
// surface raises is written to `log`.
class InputSurface : public ::testing::Test {
 protected:
  InputSurface() {
    e.GetLogger().SetConsole(false);
    e.GetSystem<engine::InputState>().SetScreenSize(1024, 1024);
    auto& cam = e.CreateObject("Main Camera");
    cam.Tag(engine::Camera::kMainCameraTag);
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.Orthographic(true);
    // The orthographic size is half the visible height, so 512 shows 1024 units over 1024 pixels.
    // The square screen gives the same scale across.
    camera.OrthographicSize(512.0f);

    auto& canvasGo = e.CreateObject("Canvas");
    canvasGo.AddComponent<engine::RectTransform>();
    canvasGo.AddComponent<engine::Canvas>();
    auto& surface = e.CreateObject("Input", &canvasGo.transform());
    auto& rect = surface.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the surface exactly as large as its
    // parent.
    rect.AnchorMin({0, 0});
    rect.AnchorMax({1, 1});
    rect.SizeDelta({0, 0});
    surface.AddComponent<engine::Image>();
    input = &surface.AddComponent<InputSystem>();

    input->OnTouch.Add([this] { log.push_back("touch"); });
    input->OnRelease.Add([this] { log.push_back("release"); });
    input->OnSwipe.Add([this](Direction d) { log.push_back(std::string("swipe ") + Name(d)); });
    input->OnDragAction.Add([this](Vec2 d) {
      // The cast drops fractions towards zero. The one-to-one scale keeps the steps in these tests
      // whole.
      log.push_back("drag " + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)));
    });
    Frame();
  }

  void Frame() { e.Tick(1.0f / 60.0f); }

  engine::Engine e;
  // This initializer reads the engine, so the engine has to be declared first.
  engine::UiEventSystem& events = e.GetSystem<engine::UiEventSystem>();
  InputSystem* input = nullptr;
  std::vector<std::string> log;
};

// Points are in screen pixels. The expected lines leave out drag steps.
struct SwipeCase {
  const char* name;
  Vec2 press;
  Vec2 release;
  std::vector<std::string> expected;
};

class Swipes : public InputSurface, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, ReleaseJudgesTheMainAxis) {
  const SwipeCase& c = GetParam();
  events.PointerDown(c.press);
  Frame();
  events.PointerUp(c.release);
  Frame();
  std::vector<std::string> presses;
  for (const auto& line : log) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (line.rfind("drag", 0) != 0) presses.push_back(line);
  }
  EXPECT_EQ(presses, c.expected);
}

// The longer axis decides: Left moves -200 by +50, so x wins, while RightAndFarUpIsUp moves 100 by
// 400, so y wins. At 100 by 100 neither is longer and no swipe follows. TinyMoveRight shows that a
// single pixel is enough.
INSTANTIATE_TEST_SUITE_P(
    Gestures, Swipes,
    ::testing::Values(SwipeCase{"TapInPlace", {300, 600}, {300, 600}, {"touch", "release"}},
                      SwipeCase{"TinyMoveRight", {300, 600}, {301, 600}, {"touch", "release", "swipe Right"}},
                      SwipeCase{"Left", {300, 600}, {100, 650}, {"touch", "release", "swipe Left"}},
                      SwipeCase{"Down", {300, 600}, {320, 200}, {"touch", "release", "swipe Down"}},
                      SwipeCase{"RightAndFarUpIsUp", {300, 600}, {400, 1000}, {"touch", "release", "swipe Up"}},
                      SwipeCase{"ExactDiagonal", {300, 600}, {400, 700}, {"touch", "release"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The step is measured from the previous frame's point, not from the press: 142 - 130 gives 12,
// where the press would give 42.
TEST_F(InputSurface, EachMovingFrameGivesOneDragStepAndStillFramesNone) {
  events.PointerDown({100, 100});
  Frame();
  events.PointerMove({130, 100});  // beyond the drag threshold
  Frame();
  // Whatever the move past the threshold logged is not under test here.
  log.clear();
  events.PointerMove({142, 100});
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"drag 12,0"}));
}

TEST_F(InputSurface, WithoutMainCameraSwipesAreJudgedFromTheLastPoints) {
  events.PointerDown({300, 600});
  Frame();
  events.PointerUp({500, 600});
  Frame();
  ASSERT_EQ(log.back(), "swipe Right");

  // The camera is gone before the new component is created, so that component starts without a
  // main camera.
  e.Destroy(*engine::Camera::Main(e)->gameObject());
  Frame();
  // This object has no rectangle and no canvas above it, so the handlers are called by hand with
  // default event data.
  auto& again = e.CreateObject("Input2").AddComponent<InputSystem>();
  Frame();
  std::vector<std::string> seen;
  again.OnSwipe.Add([&](Direction d) { seen.push_back(Name(d)); });
  again.OnPointerDown({});
  again.OnPointerUp({});
  // Both points stay at the origin: a release where the press began raises no swipe.
  EXPECT_TRUE(seen.empty());
}

// The slot is not passed on: when the first instance dies it becomes empty although the second is
// still alive, and the next one created takes it.
TEST_F(InputSurface, FirstInstanceKeepsTheSlotUntilDestroyed) {
  auto& second = e.CreateObject("Second").AddComponent<InputSystem>();
  EXPECT_EQ(InputSystem::Instance(), input);
  e.Destroy(*input->gameObject());
  Frame();
  EXPECT_EQ(InputSystem::Instance(), nullptr);
  auto& third = e.CreateObject("Third").AddComponent<InputSystem>();
  EXPECT_EQ(InputSystem::Instance(), &third);
  (void)second;
}

TEST_F(InputSurface, JoystickTakesPressesWithoutEffect) {
  auto& stick = e.CreateObject("Joystick", &input->transform());
  auto& rect = stick.AddComponent<engine::RectTransform>();
  // With anchors and pivot at the zero corner, the joystick covers 0 to 200 on both axes, which
  // includes the press at (50, 50).
  rect.AnchorMin({0, 0});
  rect.AnchorMax({0, 0});
  rect.Pivot({0, 0});
  rect.SizeDelta({200, 200});
  stick.AddComponent<engine::Image>();
  stick.AddComponent<StartPlayJostick>();
  events.PointerDown({50, 50});
  Frame();
  events.PointerUp({50, 50});
  Frame();
  // The joystick is the nearest press handler there; the release still reaches the surface.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "release");
  EXPECT_EQ(std::count(log.begin(), log.end(), "touch"), 0);
}

}  // namespace
