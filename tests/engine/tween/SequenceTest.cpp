/*
 * Checks that tweens, pauses and callbacks joined into a sequence behave like one timeline. The
 * tests build a sequence, run frames of 1/60 s and read the node's position or the recorded order
 * of callbacks at chosen moments. Building has to come before the first frame, because a sequence
 * that has started takes no more entries. Further tests cover looping, a target destroyed midway
 * and an early finish.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Vec3;
using tween_test::TweenTest;

namespace {

class SequenceTest : public TweenTest {
 protected:
  // Linear easing makes x a direct reading of the elapsed time. The target is absolute, and the
  // returned tween has not started yet, so it can still join a sequence.
  engine::TweenHandle MoveX(float x, float duration) {
    return engine::TweenLocalPosition(node, Vec3(x, 0, 0), duration).SetEase(Ease::Linear);
  }
  float X() const { return node.LocalPosition().x; }
  std::vector<std::string> order;
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnotherFromWhereThePreviousEnded) {
  auto seq = engine::CreateSequence(e);
  ASSERT_TRUE(seq.Append(MoveX(10, 1.0f)));
  ASSERT_TRUE(seq.AppendInterval(0.5f));
  ASSERT_TRUE(seq.Append(MoveX(0, 0.5f)));
  // 1.0 + 0.5 + 0.5: the pause counts towards the length.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  Frames(30);
  EXPECT_NEAR(X(), 5.0f, 1e-3f);
  Frames(60);  // 1.5 s: through the interval
  EXPECT_NEAR(X(), 10.0f, 1e-3f);
  // Now at 1.75 s, halfway through the move from 10 back to 0.
  Frames(15);
  EXPECT_NEAR(X(), 5.0f, 1e-3f);
  Frames(15);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksRunInTimelineOrderAndTheSequenceCompletesLast) {
  auto seq = engine::CreateSequence(e);
  seq.Append(MoveX(1, 0.5f).OnComplete([&] { order.push_back("move"); }));
  seq.AppendCallback([&] { order.push_back("callback"); });
  seq.Append(engine::TweenLocalScale(node, 2.0f, 0.5f).OnComplete([&] { order.push_back("scale"); }));
  // Added last but placed at 0.25 s, so it must run first: position on the timeline decides, not
  // the order of the calls.
  seq.InsertCallback(0.25f, [&] { order.push_back("quarter"); });
  seq.OnComplete([&] { order.push_back("sequence"); });
  // Frame 29 is just short of 0.5 s, where the first move ends. That move's own completion and the
  // appended callback share this time, and the move has to report first.
  Frames(29);
  EXPECT_EQ(order, (std::vector<std::string>{"quarter"}));
  Frames(31);
  EXPECT_EQ(order, (std::vector<std::string>{"quarter", "move", "callback", "scale", "sequence"}));
}

TEST_F(SequenceTest, RestartLoopsPlayTheWholeTimelineAgain) {
  int completed = 0;
  auto seq = engine::CreateSequence(e);
  seq.Append(MoveX(10, 0.5f).OnComplete([&] { ++completed; }));
  seq.Append(MoveX(20, 0.5f));
  seq.SetLoops(2, LoopType::Restart);
  Frames(75);  // 1.25 s: a quarter into the second pass
  // The first pass ended at 20, so reading 5 shows that the replayed move starts from its original
  // 0 and not from where the node was left.
  EXPECT_NEAR(X(), 5.0f, 1e-3f);
  EXPECT_EQ(completed, 1);
  Frames(45);
  EXPECT_EQ(X(), 20.0f);
  EXPECT_EQ(completed, 2);  // once per pass
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  auto seq = engine::CreateSequence(e);
  seq.Append(MoveX(10, 0.5f));
  seq.Append(MoveX(20, 0.5f));
  seq.SetLoops(2, LoopType::Yoyo);
  // At 1.25 s the timeline has turned at 1.0 and stands at 0.75, the middle of the second move.
  // After 1.75 s it stands at 0.25, the middle of the first.
  Frames(75);  // back through the second move
  EXPECT_NEAR(X(), 15.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(X(), 5.0f, 1e-3f);
  Frames(15);
  EXPECT_EQ(X(), 0.0f);
}

TEST_F(SequenceTest, EndlessRelativeRotationKeepsTurning) {
  // A spinner made when its component is created: one relative turn, repeated by restarting.
  auto seq = engine::CreateSequence(e);
  seq.Append(engine::TweenRelativeRotation(node, Vec3(0, 180, 0), 0.5f).SetEase(Ease::Linear));
  seq.SetLoops(-1, LoopType::Restart);
  Frames(75);  // two and a half passes: 450 degrees
  // 450 degrees is a full turn and a quarter, which leaves the forward axis on +X.
  const Vec3 f = node.LocalRotation() * engine::kForward;
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
  EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, SequenceStopsWhenItsFirstTweensTargetIsDestroyed) {
  auto& doomed = e.CreateObject("doomed");
  bool completed = false;
  auto seq = engine::CreateSequence(e);
  seq.Append(engine::TweenLocalScale(doomed.transform(), 2.0f, 1.0f));
  seq.Append(MoveX(5, 1.0f));
  seq.SetLoops(-1).OnComplete([&] { completed = true; });
  Frames(30);
  e.Destroy(doomed);
  // Long enough for the second move to have begun and ended, had the sequence gone on. The endless
  // loop must not keep it alive either, and being stopped this way does not count as completing.
  Frames(120);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(X(), 0.0f);  // the later tween never started
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
  auto started = MoveX(3, 1.0f);
  // One frame starts the tween on its own; from then on it can no longer be placed on a timeline.
  Frames(1);
  auto seq = engine::CreateSequence(e);
  EXPECT_FALSE(seq.Append(started));                // already moving on its own
  EXPECT_FALSE(seq.Append(engine::TweenHandle()));  // nothing
  auto fresh = MoveX(3, 1.0f);
  EXPECT_TRUE(seq.Append(fresh));
  auto other = engine::CreateSequence(e);
  EXPECT_FALSE(other.Append(fresh));  // already in a sequence
  EXPECT_FALSE(seq.Append(seq));      // itself
  Frames(1);
  // Refused although the tween itself is fresh: here the sequence is what has already started.
  EXPECT_FALSE(seq.Append(MoveX(1, 1.0f)));  // the sequence has started
  EXPECT_FALSE(seq.AppendCallback([] {}));
}

TEST_F(SequenceTest, KillAndCompleteRunsTheRestOfTheTimeline) {
  auto seq = engine::CreateSequence(e);
  seq.Append(MoveX(10, 1.0f));
  seq.AppendCallback([&] { order.push_back("callback"); });
  seq.Append(engine::TweenLocalScale(node, 3.0f, 1.0f));
  Frames(10);
  // With true, the remaining timeline is carried out within this call. The first move jumps to 10,
  // the callback runs and the scale reaches 3, with no further frame.
  seq.Kill(true);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(node.LocalScale(), Vec3(3));
  EXPECT_EQ(order, (std::vector<std::string>{"callback"}));
}

}  // namespace
