/*
 * Triggers kills, coin landings, level results and button presses, and counts the sounds that
 * reach a recording device. The sounds come from the real content folder, so the ids checked here
 * must exist there. NewRun can be called again inside a test to act as a restart of the game, with
 * the saved settings carried over by the fixture's store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HudFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/LayerTable.h"
#include "game/combat/EnemyBrain.h"
#include "game/ui/GameSounds.h"
#include "game/ui/SettingsUI.h"

using hud_test::kFrame;

namespace {

// The HUD's screen with the game's sounds from the shipped content, heard through a recorder.
class GameSoundsTest : public hud_test::HudTest {
 protected:
  void SetUp() override { NewRun(); }

  void NewRun() {
    // The old engine is destroyed before Boot builds the next one. This leaves recorder, sounds
    // and panel dangling until they are reassigned below.
    engine.reset();
    Boot();
    auto& audio = engine->GetSystem<engine::AudioSystem>();
    engine::ComponentRegistry registry;
    engine::LayerTable layers;
    auto content = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content", registry, layers);
    // With no sounds loaded, the tests that expect silence would pass without proving anything.
    ASSERT_GT(content->LoadSounds(audio.Sounds()), 0);
    auto device = std::make_unique<engine::RecordingAudioDevice>();
    // Taken before the audio system becomes the owner; the pointer is good for as long as that
    // system keeps the device.
    recorder = device.get();
    audio.SetDevice(std::move(device));
    {
      engine::Engine::AwakeBatch batch(*engine);
      sounds = &engine->CreateObject("Audio").AddComponent<GameSounds>();
      panel = &engine->CreateObject("Settings").AddComponent<SettingsUI>();
    }
    engine->Tick(kFrame);
  }

  void KillAnEnemy() {
    auto& enemy = engine->CreateObject("Enemy");
    enemy.AddComponent<EnemyBrain>().Death(engine::Vec3(0, 0, 1));
  }

  GameSounds* sounds = nullptr;
  SettingsUI* panel = nullptr;
  engine::RecordingAudioDevice* recorder = nullptr;
};

TEST_F(GameSoundsTest, AKillAndEveryCoinItBringsAreHeard) {
  KillAnEnemy();
  EXPECT_EQ(recorder->Count("kill"), 1);
  Run(3.0f);
  const int coins = recorder->Count("coin");
  EXPECT_GE(coins, 2);
  EXPECT_LE(coins, 4);
  EXPECT_EQ(StoredCoins(), 2 * coins);
}

TEST_F(GameSoundsTest, SoundOffSilencesAtOnceAndStaysOffAfterARestart) {
  KillAnEnemy();
  panel->OnSoundClick();
  EXPECT_FALSE(Data().Settings.SoundEnabled.Value());
  EXPECT_EQ(recorder->Stops(), 1);
  const size_t heard = recorder->Total();
  Run(3.0f);  // the coins of the kill land in silence
  KillAnEnemy();
  // A win would normally play its jingle, so it is part of the silent stretch too.
  GameC::Instance()->LevelEnd(true);
  Run(3.0f);
  EXPECT_EQ(recorder->Total(), heard);
  EXPECT_GT(StoredCoins(), 0);

  NewRun();
  EXPECT_FALSE(engine->GetSystem<engine::AudioSystem>().Enabled());
  KillAnEnemy();
  Run(3.0f);
  EXPECT_EQ(recorder->Total(), 0u);

  // This is the new run's panel. The setting was loaded as off, so one click turns sound on, and
  // the fresh recorder then counts a single kill.
  panel->OnSoundClick();
  KillAnEnemy();
  EXPECT_EQ(recorder->Count("kill"), 1);
}

TEST_F(GameSoundsTest, LevelEndsPlayTheirJinglesAndButtonsTap) {
  GameC::Instance()->LevelEnd(false);
  EXPECT_EQ(recorder->Count("lose"), 1);
  // Lets the lose screen finish fading in before its button is pressed.
  Run(0.5f);
  Press(*loseButton);
  engine->Tick(kFrame);
  EXPECT_EQ(recorder->Count("tap"), 1);
  Run(1.0f);
  GameC::Instance()->LevelEnd(true);
  EXPECT_EQ(recorder->Count("win"), 1);
  EXPECT_EQ(recorder->Count("lose"), 1);
}

}  // namespace
