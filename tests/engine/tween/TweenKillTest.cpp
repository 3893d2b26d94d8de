/*
 * Pins down how tweens end early: by a kill through the handle, by a kill of everything aimed at a
 * target, and by the death of the target or the whole engine. A plain kill freezes the value and
 * runs no callback, while a completing kill writes the end value and runs OnComplete once. Several
 * tests step on past the planned end to show that nothing moves afterwards.
 */
#include "TweenFixture.h"

using engine::Ease;
using engine::Vec3;
using tween_test::TweenTest;

namespace {

TEST_F(TweenTest, KillLeavesTheValueWhereItIsAndRunsNothing) {
  bool completed = false;
  auto h = TweenFloat(10.0f, 1.0f).OnComplete([&] { completed = true; });
  Frames(30);
  h.Kill();
  const float at = value;
  // A full second more, past the 30 frames that were left, so a tween still running would reach
  // 10.
  Frames(60);
  EXPECT_EQ(value, at);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillAndCompleteJumpsToTheEndAndRunsOnComplete) {
  int completed = 0;
  auto h = TweenFloat(10.0f, 1.0f).SetLoops(2, engine::LoopType::Yoyo).OnComplete([&] { ++completed; });
  Frames(10);
  h.Kill(true);
  EXPECT_EQ(value, 0.0f);  // a two-pass yoyo ends where it started
  EXPECT_EQ(completed, 1);
  // A second completing kill must find nothing left to complete, so the count stays at one.
  h.Kill(true);
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillAndCompleteOfAnEndlessTweenFinishesItsPass) {
  int completed = 0;
  auto h = TweenFloat(10.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
  // 100 frames are 1.67 s, part way through the second pass; the kill lands on that pass's end
  // value.
  Frames(100);
  h.Kill(true);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillTweensOfATargetStopsOnlyItsTweens) {
  auto& other = e.CreateObject("other");
  struct Label : engine::Component {
    float alpha = 1.0f;
  };
  auto& label = go.AddComponent<Label>();
  engine::TweenLocalScale(node, 3.0f, 1.0f);
  engine::TweenValue<float>(
      label, [&] { return label.alpha; }, [&](float a) { label.alpha = a; }, 0.0f, 1.0f);
  engine::TweenLocalScale(other.transform(), 3.0f, 1.0f);
  Frames(10);
  // The scene object's kill reaches tweens aimed at its components too.
  EXPECT_EQ(engine::KillTweens(node), 2);
  EXPECT_FALSE(Runner().IsTweening(go));
  EXPECT_TRUE(Runner().IsTweening(other));
  const Vec3 scale = node.LocalScale();
  const float alpha = label.alpha;
  Frames(60);
  EXPECT_EQ(node.LocalScale(), scale);
  EXPECT_EQ(label.alpha, alpha);
  EXPECT_EQ(other.transform().LocalScale(), Vec3(3));
}

TEST_F(TweenTest, KillFromInsideAnotherTweensCallbackIsSafe) {
  auto victim = TweenFloat(10.0f, 2.0f);
  engine::TweenLocalScale(node, 2.0f, 0.5f).OnComplete([&] {
    // At frame 30 the victim stands near 2.5. This kill takes it to 10, and the plain kill after
    // it must leave that value alone.
    engine::KillTweens(go, true);
    victim.Kill();
  });
  Frames(40);
  EXPECT_EQ(value, 10.0f);  // completed by the kill
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsByItself) {
  bool completed = false;
  auto& doomed = e.CreateObject("doomed");
  auto h = engine::TweenLocalPosition(doomed.transform(), Vec3(5, 0, 0), 1.0f).OnComplete([&] { completed = true; });
  auto p = engine::PunchLocalScale(doomed.transform(), Vec3(1), 1.0f);
  Frames(10);
  e.Destroy(doomed);
  Frames(120);  // any touch of the freed node would show under the sanitizers
  EXPECT_FALSE(completed);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(h.Valid());  // dropped by the runner
  EXPECT_EQ(Runner().ActiveCount(), 0u);
  h.SetEase(Ease::InBack).Kill(true);  // calls on a gone tween do nothing
}

TEST_F(TweenTest, HandleSurvivesTheEngine) {
  // Declared outside the scope so that it outlives the engine whose tween it refers to.
  engine::TweenHandle h;
  {
    engine::Engine other;
    auto& thing = other.CreateObject();
    h = engine::TweenLocalScale(thing.transform(), 2.0f, 1.0f);
    other.RunFrames(3);
  }
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);
}

}  // namespace
