/*
 * Drives the settings panel through real button presses on the HUD screen and checks its fade, its
 * icons, the stored choices and the haptics switch. Restart builds the engine, a haptics recorder
 * and the panel, and can be called again within a test to see what the stored profile brings back.
 * The fade moves on with engine frames, so the tests press, run for part of the 0.2 s and read the
 * shared alpha. Taptic::tapticOn is static and outlives each engine, so the fixture sets it by
 * hand around every test.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/ui/SettingsUI.h"
#include "game/util/Taptic.h"

using hud_test::kFrame;

namespace {

// The HUD's screen with the settings panel in a corner of the canvas, closed and transparent as the
// content lays it out. Haptics go to a recorder.
class SettingsTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    Taptic::tapticOn = true;
    Restart();
  }
  // The switch is static, so a test that turns it off would otherwise silence tests that run later
  // in the same process.
  void TearDown() override { Taptic::tapticOn = true; }

  // A new engine on the same stored profile, as when the player starts the game again.
  void Restart() {
    panel = nullptr;
    // The old engine is gone before Boot makes the next one, so the stored profile is what links
    // the two runs.
    engine.reset();
    Boot();
    auto recorder = std::make_unique<engine::RecordingHaptics>();
    // The pointer is taken before ownership moves to the platform, and is replaced on each
    // Restart.
    haptics = recorder.get();
    engine->GetSystem<engine::Platform>().SetHaptics(std::move(recorder));
    {
      engine::Engine::AwakeBatch batch(*engine);
      engine->CreateObject("Taptic").AddComponent<Taptic>();
      Transform* canvas = &engine->Find("Canvas")->transform();
      auto& root = Element("Settings", canvas, {0, 1}, {0, 1}, {120, 400});
      panel = &root.AddComponent<SettingsUI>();
      gear = &Element("Gear", &root.transform(), {0.5f, 1}, {0.5f, 1}, {100, 100}).AddComponent<engine::Image>();
      gearButton = &gear->gameObject()->AddComponent<engine::Button>();
      underlay = &Element("Underlay", &root.transform(), {0, 0}, {1, 1}, {0, 0}).AddComponent<engine::Image>();
      // The underlay stretches over the whole panel and is added after the gear, so as a raycast
      // target it could take the gear's presses.
      underlay->RaycastTarget(false);
      soundButton = &ButtonIn(root.transform(), "SoundButton");
      soundButton->transform().LocalPosition({0, 40, 0});
      soundIcon = &Element("Icon", &soundButton->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60})
                       .AddComponent<engine::Image>();
      soundIcon->RaycastTarget(false);
      vibrationButton = &ButtonIn(root.transform(), "VibrationButton");
      vibrationButton->transform().LocalPosition({0, -80, 0});
      vibrationIcon = &Element("Icon", &vibrationButton->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60})
                           .AddComponent<engine::Image>();
      vibrationIcon->RaycastTarget(false);
      // Red, green and blue are distinct and nonzero, so a fade that touched more than the alpha
      // would show.
      for (engine::Graphic* g : Faded()) g->Color({0.2f, 0.4f, 0.6f, 0.0f});
      // Matches the closed state: the button is inactive until the panel opens.
      vibrationButton->gameObject()->SetActive(false);
      panel->soundOn = "sound_on";
      panel->soundOff = "sound_off";
      panel->vibrationOn = "vibration_on";
      panel->vibrationOff = "vibration_off";
      panel->soundButton = soundButton;
      panel->vibrationButton = vibrationButton;
      panel->underlayImage = underlay;
      panel->settings = gear;
      panel->sound = soundIcon;
      panel->vibration = vibrationIcon;
    }
    engine->Tick(kFrame);  // the panel's first frame
  }

  // The gear is left out because it stays visible while the panel is closed.
  std::vector<engine::Graphic*> Faded() {
    return {soundIcon, vibrationIcon, soundButton->GetComponent<engine::Image>(),
            vibrationButton->GetComponent<engine::Image>(), underlay};
  }
  // The alpha of the five faded graphics, which the fade keeps equal.
  float PanelAlpha() {
    const float alpha = underlay->Alpha();
    for (engine::Graphic* g : Faded()) EXPECT_FLOAT_EQ(g->Alpha(), alpha);
    return alpha;
  }
  // The tick already runs the first step of the fade, so one frame has passed when this returns.
  void PressGear() {
    Press(*gearButton);
    engine->Tick(kFrame);
  }

  SettingsUI* panel = nullptr;
  engine::Image* gear = nullptr;
  engine::Button* gearButton = nullptr;
  engine::Image* underlay = nullptr;
  engine::Button* soundButton = nullptr;
  engine::Image* soundIcon = nullptr;
  engine::Button* vibrationButton = nullptr;
  engine::Image* vibrationIcon = nullptr;
  engine::RecordingHaptics* haptics = nullptr;
};

TEST_F(SettingsTest, StartsClosedShowingTheStoredChoices) {
  EXPECT_FALSE(panel->settingsOpened);
  EXPECT_EQ(soundIcon->Sprite(), "sound_on");
  EXPECT_EQ(vibrationIcon->Sprite(), "vibration_on");
  EXPECT_TRUE(Taptic::tapticOn);
  EXPECT_FLOAT_EQ(PanelAlpha(), 0.0f);
}

// With the frame in PressGear, 0.1 s more makes about 0.117 s of the 0.2 s fade, an alpha near
// 0.58. Another 0.12 s takes it past the end.
TEST_F(SettingsTest, GearOpensInAFifthOfASecondAndClosesAgain) {
  PressGear();
  EXPECT_TRUE(panel->settingsOpened);
  EXPECT_TRUE(vibrationButton->gameObject()->ActiveSelf());
  const float early = PanelAlpha();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 0.3f);
  Run(0.1f);
  EXPECT_NEAR(PanelAlpha(), 0.6f, 0.1f);
  Run(0.12f);
  EXPECT_EQ(PanelAlpha(), 1.0f);
  // Only the alpha changes.
  EXPECT_FLOAT_EQ(underlay->Color().g, 0.4f);

  PressGear();
  EXPECT_FALSE(panel->settingsOpened);
  // The button stays active while it fades out and is switched off once the fade is done.
  EXPECT_TRUE(vibrationButton->gameObject()->ActiveSelf());
  Run(0.25f);
  EXPECT_EQ(PanelAlpha(), 0.0f);
  EXPECT_FALSE(vibrationButton->gameObject()->ActiveSelf());
}

TEST_F(SettingsTest, ASecondPressHalfwayClosesFromFullyOpenForTheWholeFade) {
  PressGear();
  Run(0.1f - kFrame);
  const float reached = PanelAlpha();
  ASSERT_LT(reached, 0.7f);
  PressGear();
  // The closing fade starts from the far end, not from the alpha reached.
  EXPECT_GT(PanelAlpha(), 0.9f);
  Run(0.1f);
  // About 0.117 s into a full closing fade the alpha is near 0.42. Closing from the half reached
  // before would already be below 0.3.
  EXPECT_GT(PanelAlpha(), 0.3f);
  EXPECT_TRUE(vibrationButton->gameObject()->ActiveSelf());
  Run(0.12f);
  EXPECT_EQ(PanelAlpha(), 0.0f);
  EXPECT_FALSE(vibrationButton->gameObject()->ActiveSelf());
}

// After the first frame of 1/60 s, six steps of 0.03 s make about 0.197 s and the seventh about
// 0.227 s, an alpha near 1.13. That value is there for one frame before the exact 1, so the loop
// reads the alpha before each tick.
TEST_F(SettingsTest, TheLastStepOfAFadeIsNotClampedAndTheEndIsExact) {
  PressGear();
  float highest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    highest = std::max(highest, PanelAlpha());
    engine->Tick(0.03f);  // 0.2 s is not a whole number of these frames
  }
  EXPECT_GT(highest, 1.0f);
  EXPECT_EQ(PanelAlpha(), 1.0f);
}

TEST_F(SettingsTest, HideWhileOpenThenShowAndOnePressOpens) {
  PressGear();
  Run(0.3f);
  panel->HideSettingsButton();
  EXPECT_FALSE(gear->gameObject()->ActiveSelf());
  // Hiding has to clear the flag as well as fade the panel out: if it stayed set, the next gear
  // press would count as a close.
  EXPECT_FALSE(panel->settingsOpened);
  Run(0.3f);
  EXPECT_EQ(PanelAlpha(), 0.0f);
  EXPECT_FALSE(vibrationButton->gameObject()->ActiveSelf());
  panel->ShowSettingsButton();
  EXPECT_TRUE(gear->gameObject()->ActiveSelf());
  PressGear();
  EXPECT_TRUE(panel->settingsOpened);
  Run(0.3f);
  EXPECT_EQ(PanelAlpha(), 1.0f);
}

TEST_F(SettingsTest, SoundToggleChangesTheStoredChoiceAndTheIconOnly) {
  PressGear();
  Run(0.3f);
  // Counted after the panel has opened, so that just the toggle's own write is measured.
  const size_t writes = shared->dataWrites.size();
  Press(*soundButton);
  engine->Tick(kFrame);
  EXPECT_FALSE(Data().Settings.SoundEnabled.Value());
  EXPECT_EQ(soundIcon->Sprite(), "sound_off");
  EXPECT_EQ(shared->dataWrites.size(), writes + 1);
  EXPECT_TRUE(Data().Settings.VibrationEnabled.Value());
  EXPECT_EQ(vibrationIcon->Sprite(), "vibration_on");
  EXPECT_TRUE(Taptic::tapticOn);
  EXPECT_TRUE(panel->settingsOpened);
  Press(*soundButton);
  engine->Tick(kFrame);
  EXPECT_TRUE(Data().Settings.SoundEnabled.Value());
  EXPECT_EQ(soundIcon->Sprite(), "sound_on");
}

TEST_F(SettingsTest, VibrationOffSurvivesARestartAndPlaysNoTap) {
  PressGear();
  Run(0.3f);
  Press(*vibrationButton);
  engine->Tick(kFrame);
  EXPECT_FALSE(Data().Settings.VibrationEnabled.Value());
  EXPECT_EQ(vibrationIcon->Sprite(), "vibration_off");
  EXPECT_FALSE(Taptic::tapticOn);
  Run(1.5f);  // past the save throttle

  // With the switch set to true here, the false seen after Restart can come only from the stored
  // profile.
  Taptic::tapticOn = true;  // a fresh process starts with the haptics switched on
  Restart();
  EXPECT_EQ(vibrationIcon->Sprite(), "vibration_off");
  EXPECT_EQ(soundIcon->Sprite(), "sound_on");
  EXPECT_FALSE(Taptic::tapticOn);
  Taptic::Light();
  Taptic::Success();
  engine->Tick(kFrame);
  EXPECT_TRUE(haptics->Entries().empty());

  // Called directly because the restarted panel is closed and its vibration button inactive.
  panel->OnVibrationClick();
  EXPECT_TRUE(Taptic::tapticOn);
  Taptic::Success();
  // Exactly one: the taps asked for while vibration was off are dropped, not kept for later.
  EXPECT_EQ(haptics->Played().size(), 1u);
}

}  // namespace
