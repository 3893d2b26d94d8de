/*
 * Checks which haptic calls reach the device, using a recorder installed in the engine's platform
 * in place of real output. Some taps share one place per frame, and a Taptic component in the
 * scene frees that place when the frame has run. The state behind this and the on/off switch are
 * static, so they outlive each test's engine and have to be put back for the next test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/util/Taptic.h"

namespace {

using engine::HapticKind;
constexpr float kFrame = 1.0f / 60.0f;

class TapticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform takes ownership of the recorder. The raw pointer is taken before the move and
    // stays good while the platform keeps that recorder.
    auto recorder = std::make_unique<engine::RecordingHaptics>();
    haptics = recorder.get();
    e.GetSystem<engine::Platform>().SetHaptics(std::move(recorder));
    Taptic::tapticOn = true;
    e.CreateObject("Taptic").AddComponent<Taptic>();
  }
  // The switch is static, so a test that turns it off would otherwise silence later ones.
  void TearDown() override { Taptic::tapticOn = true; }

  engine::Engine e;
  engine::RecordingHaptics* haptics = nullptr;
};

struct FrameCase {
  const char* name;
  std::vector<void (*)()> calls;  // made within one frame
  std::vector<HapticKind> played;
};

class TapticFrameTest : public TapticTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TapticFrameTest, PlaysWhatTheThrottleAllows) {
  // No tick runs between the calls, so they all fall in one frame.
  for (auto call : GetParam().calls) call();
  EXPECT_EQ(haptics->Played(), GetParam().played);
}

// Light, Medium and Heavy compete for one place per frame, and the first call wins whatever its
// strength. Warning, Success and LightFunc neither take that place nor wait for it.
INSTANTIATE_TEST_SUITE_P(
    OneFrame, TapticFrameTest,
    ::testing::Values(
        FrameCase{"LightThenHeavy", {Taptic::Light, Taptic::Heavy}, {HapticKind::LightImpact}},
        FrameCase{"HeavyThenLight", {Taptic::Heavy, Taptic::Light}, {HapticKind::HeavyImpact}},
        FrameCase{"TwoMedium", {Taptic::Medium, Taptic::Medium}, {HapticKind::MediumImpact}},
        FrameCase{"WarningThenLight", {Taptic::Warning, Taptic::Light}, {HapticKind::Warning, HapticKind::LightImpact}},
        FrameCase{"LightThenWarning", {Taptic::Light, Taptic::Warning}, {HapticKind::LightImpact, HapticKind::Warning}},
        FrameCase{"DirectTapsAreNotThrottled",
                  {Taptic::LightFunc, Taptic::LightFunc, Taptic::Success},
                  {HapticKind::LightImpact, HapticKind::LightImpact, HapticKind::Success}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapticTest, TheNextFrameMayTapAgainAndTheResetIsLogged) {
  engine::LogCapture log;
  Taptic::Medium();
  Taptic::Medium();
  // The second Medium above is dropped. The tick frees the place, so the third one plays and two
  // are recorded in all.
  e.Tick(kFrame);
  EXPECT_TRUE(log.Contains("Taptic log isTicedOnThisFrame False", engine::LogLevel::Debug));
  Taptic::Medium();
  EXPECT_EQ(haptics->Played(), (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::MediumImpact}));
}

TEST_F(TapticTest, ThrottledTapsInsideAFrameUpdateAreClearedAfterIt) {
  struct Tapper : engine::Component {
    void Update() override { Taptic::Heavy(); }
  };
  // Heavy is called once in each of three frames. Three taps come out only if the place is freed
  // between one Update and the next.
  e.CreateObject().AddComponent<Tapper>();
  e.RunFrames(3);
  EXPECT_EQ(haptics->Played().size(), 3u);
}

TEST_F(TapticTest, SwitchedOffNothingPlays) {
  Taptic::tapticOn = false;
  for (auto tap : {Taptic::Light, Taptic::Selection, Taptic::Failure, Taptic::Heavyfunc}) tap();
  Taptic::Vibrate();
  Taptic::Default();
  EXPECT_TRUE(haptics->Entries().empty());
}

TEST_F(TapticTest, VibrationsGoToTheirOwnOutputs) {
  Taptic::Vibrate();
  Taptic::Default();
  using Call = engine::RecordingHaptics::Call;
  ASSERT_EQ(haptics->Entries().size(), 2u);
  EXPECT_EQ(haptics->Entries()[0].call, Call::Vibrate);
  EXPECT_EQ(haptics->Entries()[1].call, Call::DeviceVibrate);
}

// In the editor both calls stay silent, yet Light still takes the frame's place. That is why Heavy
// is dropped after the editor flag is cleared and plays only after a tick.
TEST_F(TapticTest, InTheAuthoringEnvironmentAThrottledTapStillUsesItsFrame) {
  e.GetSystem<engine::Platform>().IsEditor(true);
  Taptic::Light();
  Taptic::Warning();
  EXPECT_TRUE(haptics->Entries().empty());
  e.GetSystem<engine::Platform>().IsEditor(false);
  Taptic::Heavy();  // same frame: already used
  EXPECT_TRUE(haptics->Entries().empty());
  e.Tick(kFrame);
  Taptic::Heavy();
  EXPECT_EQ(haptics->Played(), (std::vector<HapticKind>{HapticKind::HeavyImpact}));
}

TEST(TapticWithoutInstance, OnlyTheFirstThrottledTapOfTheGamePlays) {
  engine::Engine e;
  auto recorder = std::make_unique<engine::RecordingHaptics>();
  auto* haptics = recorder.get();
  e.GetSystem<engine::Platform>().SetHaptics(std::move(recorder));
  // A fresh instance clears what earlier games left; it is then removed, so no one resets the frame.
  auto& go = e.CreateObject();
  go.AddComponent<Taptic>();
  e.Destroy(go);
  e.Tick(kFrame);
  Taptic::Light();
  // Frames alone do not free the place. Without a component the first Light blocks the later taps,
  // however many frames pass.
  e.RunFrames(2);
  Taptic::Light();
  Taptic::Medium();
  e.Tick(kFrame);
  Taptic::Heavy();
  EXPECT_EQ(haptics->Played(), (std::vector<HapticKind>{HapticKind::LightImpact}));
  // Restores the per-frame state for the tests that follow.
  e.CreateObject().AddComponent<Taptic>();
}

}  // namespace
