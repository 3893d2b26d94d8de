/*
 * Runs small debug components on a bare engine, a new one for each test, without any game content.
 * Each component is judged by its effect on the object that holds it: the label's text, the state
 * of the animator and clip player, or whether the object still exists. Frames run before each
 * check, because the effects come with the engine's updates.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/debug/AnimationTester_Animator.h"
#include "game/debug/AnimationTester_Legacy.h"
#include "game/debug/AutoDestroy.h"
#include "game/debug/FPSCounter.h"

namespace {

struct RateCase {
  float frameSeconds;
  const char* shown;
};

class FPSCounterTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FPSCounterTest, ShowsTheWholeFramesPerSecond) {
  engine::Engine e;
  auto& go = e.CreateObject("FPS");
  auto& label = go.AddComponent<engine::Label>();
  auto& counter = go.AddComponent<FPSCounter>();
  e.RunFrames(120, GetParam().frameSeconds);
  EXPECT_EQ(label.Text(), GetParam().shown);
  // The average itself is cut to a whole number: at 59.7 frames a second it equals 59 exactly,
  // just as the label shows.
  EXPECT_EQ(counter.AverageFramerate(), std::stof(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(SteadyRates, FPSCounterTest,
                         ::testing::Values(RateCase{1.0f / 60.0f, "60"}, RateCase{1.0f / 30.0f, "30"},
                                           RateCase{1.0f / 120.0f, "120"}, RateCase{1.0f / 59.7f, "59"}));

TEST(AnimationTesters, PlayTheObjectsOwnControllerAndClip) {
  engine::Engine e;
  auto& go = e.CreateObject("Tester");
  auto& animator = go.AddComponent<engine::Animator>();
  animator.AddTrigger(engine::Animator::kPlay);
  auto& clips = go.AddComponent<engine::ClipPlayer>();
  // With automatic play off, the clip can be running at the end only because the tester started
  // it.
  clips.PlayAutomatically(false);
  clips.AddClip({"Wave", 1.0f, false});
  clips.DefaultClip("Wave");
  auto& withAnimator = go.AddComponent<AnimationTester_Animator>();
  auto& withLegacy = go.AddComponent<AnimationTester_Legacy>();
  e.Tick(1.0f / 60.0f);

  withAnimator.Init();
  withLegacy.Init();
  withAnimator.Play();
  withLegacy.Play();
  // The trigger set by Play is taken up in an update, so the state is read one frame later.
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(animator.State(), engine::AnimatorState::Play);
  EXPECT_TRUE(clips.IsPlaying("Wave"));
}

TEST(AutoDestroyTest, RemovesItsObjectTheSetTimeAfterItIsEnabled) {
  engine::Engine e;
  auto& go = e.CreateObject("Effect");
  // The Ref turns false once its object is gone, whereas the plain reference `go` must not be used
  // after that.
  engine::Ref<engine::GameObject> effect = go;
  {
    // The batch holds back waking until the scope ends, so `sec` is already 0.5 when the component
    // is enabled and its time starts.
    engine::Engine::AwakeBatch batch(e);
    go.AddComponent<AutoDestroy>().sec = 0.5f;
  }
  e.RunSeconds(0.45f);
  EXPECT_TRUE(effect);
  e.RunSeconds(0.1f);
  EXPECT_FALSE(effect);
}

}  // namespace
