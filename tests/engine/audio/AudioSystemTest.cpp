/*
 * Plays sounds through the engine's audio system and reads back what reached the device. In the
 * fixture a recording device takes the place of real output, so a test can check names, times,
 * gain and pitch of the starts that were let through, while Play's result tells whether a request
 * was accepted. The engine's clock drives the spacing between sounds, so tests advance it with
 * RunSeconds or RunFrames. The tests outside the fixture build their own engine to look at the
 * default device, a device that fails to open, and the recorder alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A device that has no output to open.
class NoOutput : public engine::AudioDevice {
 public:
  // The counter belongs to the test, because the device itself is handed over to the audio system
  // and cannot be asked afterwards.
  explicit NoOutput(int* opens) : opens_(opens) {}
  bool Open(std::string& error) override {
    ++*opens_;
    error = "no sound card";
    return false;
  }
  void Play(const engine::SoundVoice&) override { ADD_FAILURE() << "a device that did not open was played"; }
  void StopAll() override {}
  std::string Name() const override { return "none"; }

 private:
  int* opens_;
};

// Gives each test an engine with a recorder as its device and two sounds: "blip", limited by
// interval and voices, and "whoosh", driven by intensity. The engine is declared before the audio
// reference because members are initialised in declaration order and the reference is taken from
// it.
class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<engine::RecordingAudioDevice>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. It stays usable
    // only while the audio system keeps this device.
    recorder = device.get();
    audio.SetDevice(std::move(device));
    Add("blip", R"({"minInterval": 0.1, "maxVoices": 2, "tones": [{"duration": 0.5}]})");
    Add("whoosh", R"({"gain": 0.5, "minInterval": 0, "intensity": {"from": 10, "to": 20, "gain": [0.2, 1],
        "pitch": [0.5, 1.5]}, "tones": [{"duration": 0.1}]})");
  }
  void Add(const std::string& name, const std::string& text) {
    std::string error;
    auto recipe = engine::SoundRecipe::Parse(text, error);
    // A failed ASSERT leaves only this helper, so SetUp carries on after reporting the error.
    ASSERT_TRUE(recipe) << error;
    audio.Sounds().Add(name, *recipe);
  }

  engine::Engine e;
  engine::LogCapture log;
  engine::AudioSystem& audio = e.GetSystem<engine::AudioSystem>();
  engine::RecordingAudioDevice* recorder = nullptr;
};

TEST_F(AudioSystemTest, ASoundRestartsNoSoonerThanItsIntervalAndNoMoreCopiesThanItsVoices) {
  EXPECT_TRUE(audio.Play("blip"));
  EXPECT_FALSE(audio.Play("blip"));  // the same frame
  e.RunSeconds(0.05f);
  EXPECT_FALSE(audio.Play("blip"));
  e.RunSeconds(0.06f);
  EXPECT_TRUE(audio.Play("blip"));
  // The accepted starts are at about 0 s and 0.11 s, and this brings the clock to about 0.23 s.
  // The 0.1 s interval has passed, so the next refusal comes from maxVoices. At about 0.53 s the
  // first copy, half a second long, has ended and frees a voice.
  e.RunSeconds(0.12f);
  EXPECT_FALSE(audio.Play("blip"));  // two copies of half a second still sound
  e.RunSeconds(0.3f);
  EXPECT_TRUE(audio.Play("blip"));  // the first one has ended
  ASSERT_EQ(recorder->Count("blip"), 3);
  EXPECT_NEAR(recorder->Entries()[1].time - recorder->Entries()[0].time, 0.11, 0.02);
}

TEST_F(AudioSystemTest, NoMoreThanSixteenSoundsAtOnce) {
  // Twenty different names keep the interval and voice limits of a single sound out of play,
  // leaving the limit across all sounds to stop the rest.
  for (int i = 0; i < 20; ++i) Add("s" + std::to_string(i), R"({"tones": [{"duration": 1}]})");
  int played = 0;
  for (int i = 0; i < 20; ++i) played += audio.Play("s" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(played, engine::AudioSystem::kMaxVoices);
}

TEST_F(AudioSystemTest, IntensityScalesGainAndPitchAndIsSilentBelowItsRange) {
  EXPECT_FALSE(audio.Play("whoosh", 9.9f));
  EXPECT_TRUE(audio.Play("whoosh", 10.0f));
  // 15 is halfway from 10 to 20, so the gain is 0.2 + 0.5 * 0.8 = 0.6, times the recipe's own 0.5,
  // and the pitch is 1.0. The 40 further down is held at the top of the range. A minInterval of 0
  // lets the three starts share one frame.
  EXPECT_TRUE(audio.Play("whoosh", 15.0f));
  EXPECT_TRUE(audio.Play("whoosh", 40.0f));
  ASSERT_EQ(recorder->Entries().size(), 3u);
  EXPECT_FLOAT_EQ(recorder->Entries()[0].gain, 0.5f * 0.2f);
  EXPECT_FLOAT_EQ(recorder->Entries()[0].pitch, 0.5f);
  EXPECT_FLOAT_EQ(recorder->Entries()[1].gain, 0.5f * 0.6f);
  EXPECT_FLOAT_EQ(recorder->Entries()[1].pitch, 1.0f);
  EXPECT_FLOAT_EQ(recorder->Entries()[2].gain, 0.5f);
  EXPECT_FLOAT_EQ(recorder->Entries()[2].pitch, 1.5f);
  EXPECT_FALSE(audio.Play("whoosh", std::nanf("")));
}

TEST_F(AudioSystemTest, SwitchedOffItSilencesAtOnceAndPlaysNothingUntilOnAgain) {
  EXPECT_TRUE(audio.Play("blip"));
  audio.Enabled(false);
  EXPECT_EQ(recorder->Stops(), 1);
  // One second outlasts both the interval and the half-second blip, so only the switch can explain
  // the refusals that follow.
  e.RunSeconds(1.0f);
  EXPECT_FALSE(audio.Play("blip"));
  EXPECT_FALSE(audio.Play("whoosh", 20.0f));
  EXPECT_EQ(recorder->Total(), 1u);
  audio.Enabled(true);
  EXPECT_TRUE(audio.Play("blip"));
}

TEST_F(AudioSystemTest, AnUnknownSoundIsLoggedOnce) {
  EXPECT_FALSE(audio.Play("boom"));
  EXPECT_FALSE(audio.Play("boom"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("audio: there is no sound 'boom' (content/sounds/boom.json)"));
}

TEST(AudioSystemDevice, WithoutContentSoundsNothingIsLogged) {
  engine::Engine e;
  engine::LogCapture log;
  // No sound has been added to this engine, and a missing name then stays quiet; in the fixture,
  // which holds two sounds, it gives a warning.
  EXPECT_FALSE(e.GetSystem<engine::AudioSystem>().Play("kill"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(AudioSystemDevice, HeadlessItHearsThroughARecorder) {
  engine::Engine e;
  auto& audio = e.GetSystem<engine::AudioSystem>();
  audio.Sounds().Add("tap", engine::SoundClip{8000, std::vector<float>(80, 0.5f)});
  e.RunFrames(3);
  EXPECT_TRUE(audio.Play("tap"));
  // No device was set here, so the cast shows that the engine supplied a recorder by itself.
  auto* recorder = dynamic_cast<engine::RecordingAudioDevice*>(audio.Device());
  ASSERT_NE(recorder, nullptr);
  ASSERT_EQ(recorder->Entries().size(), 1u);
  EXPECT_EQ(recorder->Entries()[0].name, "tap");
  EXPECT_NEAR(recorder->Entries()[0].time, 3 * kFrame, 1e-6);
}

TEST(AudioSystemDevice, ADeviceThatDoesNotOpenLeavesTheGameSilentAndIsLoggedOnce) {
  engine::Engine e;
  engine::LogCapture log;
  auto& audio = e.GetSystem<engine::AudioSystem>();
  audio.Sounds().Add("tap", engine::SoundClip{8000, std::vector<float>(80, 0.5f)});
  int opens = 0;
  audio.SetDevice(std::make_unique<NoOutput>(&opens));
  audio.SetDevice(std::make_unique<NoOutput>(&opens));
  // Each device is tried once, yet the warning count below stays at one, even after switching off
  // and on.
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_FALSE(audio.Play("tap"));
  audio.Enabled(false);
  audio.Enabled(true);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("audio: no sound device could be opened (no sound card); the game runs silent"));
}

TEST(RecordingAudioDevice, KeepsTheLatestStartsAndCountsThemAll) {
  engine::RecordingAudioDevice recorder;
  // Ten more than the recorder keeps, so s0 to s9 drop out and s10 becomes the oldest entry, while
  // Total still counts them.
  const size_t n = engine::RecordingAudioDevice::kKept + 10;
  for (size_t i = 0; i < n; ++i) recorder.Play({"s" + std::to_string(i), nullptr, 1.0f, 1.0f, 0.0});
  EXPECT_EQ(recorder.Total(), n);
  EXPECT_EQ(recorder.Entries().size(), engine::RecordingAudioDevice::kKept);
  EXPECT_EQ(recorder.Entries().front().name, "s10");
}

}  // namespace
