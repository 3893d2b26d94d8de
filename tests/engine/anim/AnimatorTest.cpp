/*
 * Drives the engine's two animation components frame by frame with a fixed time step and checks
 * the state they report. The Animator cases set parameters on one controller, tick the engine and
 * read the state, since a parameter takes effect on the next tick and not when it is set. The
 * ClipPlayer case follows named clips by their playing time. Warnings are caught with a
 * LogCapture, which has to exist before the calls it should hear.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"

using engine::Animator;
using engine::AnimatorState;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An enemy's controller as content declares it.
class AnimatorTest : public ::testing::Test {
 protected:
  // The tick gives the new component one frame, so each test starts from a controller that is
  // already running.
  AnimatorTest() {
    anim.AddBool("Run");
    anim.AddTrigger("Punch");
    anim.AddTrigger("Dance");
    e.Tick(kFrame);
  }
  // The engine must stay declared before anim, whose initialiser creates its object in it.
  engine::Engine e;
  Animator& anim = e.CreateObject("enemy").AddComponent<Animator>();
};

TEST_F(AnimatorTest, RunBoolMovesBetweenIdleAndRun) {
  EXPECT_EQ(anim.State(), AnimatorState::Idle);
  anim.SetBool("Run", true);
  EXPECT_TRUE(anim.GetBool("Run"));
  e.Tick(kFrame);
  EXPECT_EQ(anim.State(), AnimatorState::Run);
  anim.SetBool("Run", false);
  e.Tick(kFrame);
  EXPECT_EQ(anim.State(), AnimatorState::Idle);
}

TEST_F(AnimatorTest, PunchIsAOneShotThatARepeatedTriggerDoesNotRestart) {
  anim.SetBool("Run", true);
  anim.SetTrigger("Punch");
  e.Tick(kFrame);
  EXPECT_EQ(anim.State(), AnimatorState::Punch);
  EXPECT_FALSE(anim.IsTriggerSet("Punch"));  // taken
  // These 20 frames and the one before make 21, or 0.35 s, still inside the half second of the
  // first punch.
  for (int i = 0; i < 20; ++i) {
    anim.SetTrigger("Punch");  // fired on every physics step while the hero is near
    e.Tick(kFrame);
  }
  EXPECT_EQ(anim.State(), AnimatorState::Punch);
  // Now 36 frames, or 0.6 s. Had a later trigger restarted the punch or stayed pending until its
  // end, a second punch would still be playing here.
  e.RunFrames(15, kFrame);  // past the half second of the first punch
  EXPECT_EQ(anim.State(), AnimatorState::Run);
}

TEST_F(AnimatorTest, DanceHoldsWhateverFollows) {
  anim.SetBool("Run", false);
  anim.SetTrigger("Dance");
  e.Tick(kFrame);
  EXPECT_EQ(anim.State(), AnimatorState::Dance);
  anim.SetBool("Run", true);
  anim.SetTrigger("Punch");
  // 60 frames are a full second, twice the length of a punch, so a Dance merely delayed by one
  // would show.
  e.RunFrames(60, kFrame);
  EXPECT_EQ(anim.State(), AnimatorState::Dance);
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOncePerName) {
  engine::LogCapture log;
  anim.SetBool("Jump", true);
  anim.SetBool("Jump", false);
  anim.SetTrigger("Jump");
  EXPECT_FALSE(anim.GetBool("Jump"));
  anim.SetBool("Punch", true);  // a trigger, not a bool
  anim.SetTrigger("Punch");
  // Four calls name "Jump" but give one warning, the wrong use of "Punch" gives the other, and the
  // correct SetTrigger adds none.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("Animator on 'enemy': parameter 'Jump' does not exist", engine::LogLevel::Warning));
  EXPECT_TRUE(
      log.Contains("Animator on 'enemy': parameter 'Punch' is a trigger, not a bool", engine::LogLevel::Warning));
  EXPECT_FALSE(anim.HasParameter("Jump"));
}

TEST_F(AnimatorTest, DisabledControllerIgnoresParametersAndStopsDriving) {
  anim.SetBool("Run", true);
  e.Tick(kFrame);
  anim.Enabled(false);  // the hero's death hands the body to the ragdoll
  anim.SetBool("Run", false);
  anim.SetTrigger("Dance");
  e.RunFrames(5, kFrame);
  // Still the value from before the controller was disabled: the later SetBool was dropped, not
  // stored for when it is enabled again.
  EXPECT_TRUE(anim.GetBool("Run"));
  EXPECT_FALSE(anim.IsTriggerSet("Dance"));
  EXPECT_EQ(anim.State(), AnimatorState::Run);
}

TEST(ClipPlayer, PlaysTheDefaultClipAndStopsAtItsEnd) {
  engine::Engine e;
  auto& go = e.CreateObject("tester");
  // The object stays inactive while it is set up, so that automatic play is switched off before
  // the player first becomes active.
  go.SetActive(false);
  auto& player = go.AddComponent<engine::ClipPlayer>();
  player.AddClip({"Wave", 0.5f, false});
  player.AddClip({"Spin", 0.25f, true});
  EXPECT_EQ(player.DefaultClip(), "Wave");  // the first clip added
  player.PlayAutomatically(false);
  go.SetActive(true);
  EXPECT_FALSE(player.IsPlaying());

  ASSERT_TRUE(player.Play());
  EXPECT_TRUE(player.IsPlaying("Wave"));
  e.RunFrames(15, 1.0f / 60.0f);
  EXPECT_NEAR(player.Time(), 0.25f, 1e-4f);
  // 31 frames in all, about 0.517 s, just past the 0.5 s of a clip that does not loop.
  e.RunFrames(16, 1.0f / 60.0f);
  EXPECT_FALSE(player.IsPlaying());

  ASSERT_TRUE(player.Play("Spin"));
  e.RunFrames(18, 1.0f / 60.0f);  // 0.3 s: into the second loop
  EXPECT_TRUE(player.IsPlaying("Spin"));
  EXPECT_NEAR(player.Time(), 0.05f, 1e-4f);

  engine::LogCapture log;
  EXPECT_FALSE(player.Play("Missing"));
  EXPECT_TRUE(log.Contains("ClipPlayer on 'tester': no clip named 'Missing'", engine::LogLevel::Warning));
  // A failed Play leaves the current clip running.
  EXPECT_TRUE(player.IsPlaying("Spin"));
}

}  // namespace
