/*
 * Checks when tweens move, what value they hold at a given frame and in which frame they complete.
 * Tweens advance in a step after Update, so one made before or during Update moves in that frame,
 * while one made inside the step waits for the next. Expected values follow from frame counts at a
 * sixtieth of a second, with linear easing wherever the number should be simply proportional. The
 * parameterised table covers loop counts and loop types.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Vec3;
using tween_test::kFrame;
using tween_test::TweenTest;

namespace {

TEST_F(TweenTest, OneSecondAtSixtyFramesEndsOnTheSixtiethFrame) {
  int completed = 0;
  TweenFloat(10.0f, 1.0f).OnComplete([&] { ++completed; });
  Frames(1);  // made before the frame: moves in this frame's tween step
  EXPECT_NEAR(value, 10.0f / 60.0f, 1e-4f);
  Frames(29);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  Frames(29);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(value, 10.0f);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value, 10.0f);  // exactly the end value
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenMadeInAnUpdateMovesInTheSameFrame) {
  struct Starter : engine::Component {
    bool made = false;
    void Update() override {
      if (made) return;
      made = true;
      engine::TweenLocalPosition(transform(), Vec3(6, 0, 0), 1.0f).SetEase(Ease::Linear);
    }
  };
  go.AddComponent<Starter>();
  Frames(1);  // Start runs, then Update makes the tween, then the tween step moves it
  EXPECT_NEAR(node.LocalPosition().x, 0.1f, 1e-4f);
}

TEST_F(TweenTest, EaseShapesTheProgressAndOutQuadIsTheDefault) {
  engine::TweenLocalPosition(node, Vec3(8, 0, 0), 1.0f);
  float shaped = 0.0f;
  engine::TweenValue<float>(
      go, [&] { return shaped; }, [&](float v) { shaped = v; }, 1.0f, 1.0f)
      .SetEase(Ease::OutCubic);
  Frames(30);
  EXPECT_NEAR(node.LocalPosition().x, 8.0f * 0.75f, 1e-3f);  // out-quad at one half
  // Out-cubic at one half is 1 - 0.5 x 0.5 x 0.5 = 0.875.
  EXPECT_NEAR(shaped, 0.875f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItBegins) {
  TweenFloat(10.0f, 1.0f).SetDelay(0.5f);
  Frames(15);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // changed during the delay: the tween starts from here
  // 15 frames finish the delay and 30 cover half the way from 4 to 10, giving 4 + 6 x 0.5 = 7.
  Frames(15 + 30);
  EXPECT_NEAR(value, 7.0f, 1e-3f);
  Frames(30);
  EXPECT_EQ(value, 10.0f);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<float> atHalfSeconds;  // value after 0.5 s, 1.0 s, 1.5 s, ...
  double completesAt;                // seconds; 0 for never
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PassesFollowTheLoopType) {
  const LoopCase c = GetParam();
  bool completed = false;
  TweenFloat(10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { completed = true; });
  for (size_t i = 0; i < c.atHalfSeconds.size(); ++i) {
    Frames(30);
    EXPECT_NEAR(value, c.atHalfSeconds[i], 1e-3f) << "after " << (i + 1) * 0.5 << " s";
    const double now = (i + 1) * 0.5;
    // Completion has to show in the very sample where it falls due, neither earlier nor later. A
    // completesAt of 0 makes the right side false in every sample, which is how endless loops are
    // expressed.
    EXPECT_EQ(completed, c.completesAt > 0 && now >= c.completesAt - 1e-9) << "after " << now << " s";
  }
}

// On a pass boundary the sample holds the end of the finished pass, not the start of the next:
// RestartThrice reads 10 at 1 s and 5 at 1.5 s. Samples after the last pass repeat the final value
// to show that it stays put.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    ::testing::Values(LoopCase{"Once", 1, LoopType::Restart, {5, 10, 10}, 1.0},
                      LoopCase{"ZeroMeansOnce", 0, LoopType::Restart, {5, 10, 10}, 1.0},
                      LoopCase{"RestartThrice", 3, LoopType::Restart, {5, 10, 5, 10, 5, 10, 10}, 3.0},
                      LoopCase{"YoyoTwiceEndsAtStart", 2, LoopType::Yoyo, {5, 10, 5, 0, 0}, 2.0},
                      LoopCase{"YoyoThrice", 3, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 10}, 3.0},
                      LoopCase{"EndlessRestart", -1, LoopType::Restart, {5, 10, 5, 10, 5, 10, 5}, 0.0},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 5}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, IconSwellsAndReturnsWithTwoYoyoPasses) {
  node.LocalScale(Vec3(1));
  // 0.05 s is three frames, so the scale peaks after frame three and is back after frame six.
  engine::TweenLocalScale(node, 1.3f, 0.05f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
  e.RunFrames(3, 1.0f / 60.0f);
  EXPECT_NEAR(node.LocalScale().x, 1.3f, 1e-3f);
  e.RunFrames(3, 1.0f / 60.0f);
  EXPECT_EQ(node.LocalScale(), Vec3(1));
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationEndsOnItsFirstStep) {
  int completed = 0;
  // Endless loops on a tween without length must not spin for ever: it takes one step, lands on
  // the end value and completes.
  TweenFloat(3.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++completed; });
  EXPECT_EQ(value, 0.0f);
  Frames(1);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LongFrameJumpsStraightToTheEnd) {
  int completed = 0;
  // Three passes last 0.3 s, so a single 5 s tick covers them all. An odd number of yoyo passes
  // ends on the far value, and completion still runs just once.
  TweenFloat(3.0f, 0.1f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completed; });
  e.Tick(5.0f);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletionsOfOneFrameRunInCreationOrderAndLaterTweensWaitAFrame) {
  std::vector<std::string> order;
  TweenFloat(1.0f, 0.5f).OnComplete([&] {
    order.push_back("first");
    engine::TweenLocalPosition(node, Vec3(1, 0, 0), 1.0f);  // made inside the tween step
  });
  engine::TweenLocalScale(node, 2.0f, 0.5f).OnComplete([&] { order.push_back("second"); });
  // Both tweens last 30 frames, so both callbacks run in the same tween step.
  Frames(30);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(node.LocalPosition().x, 0.0f);
  Frames(1);
  EXPECT_GT(node.LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, TimeScaleSlowsTweens) {
  TweenFloat(10.0f, 1.0f);
  e.TimeScale(0.5f);
  // At half speed 60 frames give the tween 0.5 s, half of its duration.
  Frames(60);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(TweenTest, RotationTakesTheShorterWayAndLandsOnTheTarget) {
  node.EulerAngles(Vec3(0, 350, 0));
  engine::TweenRotation(node, Vec3(0, 80, 0), 1.0f).SetEase(Ease::InOutSine);
  // From 350 to 80 the short way is +90 degrees. The sine ease is at one half midway, so 350 + 45
  // = 395, which reads as 35.
  Frames(30);
  EXPECT_NEAR(node.EulerAngles().y, 35.0f, 0.05f);  // through 0, not back through 180
  Frames(30);
  EXPECT_NEAR(node.EulerAngles().y, 80.0f, 1e-3f);
}

TEST_F(TweenTest, WorldPositionOfAChildIsTweenedInWorldSpace) {
  auto& parent = e.CreateObject("parent");
  parent.transform().Position(Vec3(10, 0, 0));
  node.SetParent(&parent.transform(), false);
  engine::TweenPosition(node, Vec3(0, 0, 4), 1.0f).SetEase(Ease::Linear);
  Frames(60);
  EXPECT_NEAR(glm::length(node.Position() - Vec3(0, 0, 4)), 0.0f, 1e-5f);
  // The parent sits at x = 10, so world x = 0 is local x = -10.
  EXPECT_NEAR(glm::length(node.LocalPosition() - Vec3(-10, 0, 4)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, ColourAndAlphaTweens) {
  engine::Color c(1, 0, 0, 1);
  auto get = [&] { return c; };
  auto set = [&](const engine::Color& v) { c = v; };
  // The setter writes a whole colour, so the alpha tween has to fetch the current colour as it
  // goes and replace just the alpha. Writing back a colour kept from the start would undo the
  // change to g below.
  engine::TweenAlpha(go, get, set, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  c.g = 1.0f;  // a change to the colour meanwhile survives the alpha tween
  Frames(30);
  EXPECT_EQ(c, engine::Color(1, 1, 0, 0));

  engine::TweenColor(go, get, set, engine::Color(0.5f, 0.5f, 0.5f, 1), 1.0f).SetEase(Ease::InCirc);
  Frames(60);
  EXPECT_EQ(c, engine::Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
