// The OpenAL device never needs a sound card here: where there is none it must fail cleanly, and the
// full path (buffers, sources, stopping) runs on OpenAL Soft's silent output.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frontend/audio/OpenAlAudioDevice.h"

namespace {

std::shared_ptr<const engine::SoundClip> Tone(float seconds) {
  engine::SoundClip clip;
  clip.sampleRate = 22050;
  clip.samples.assign(static_cast<size_t>(seconds * 22050.0f), 0.25f);
  return std::make_shared<const engine::SoundClip>(std::move(clip));
}

// OpenAL Soft picks its outputs once per process, at its first use: every test here runs on its output
// that plays into nothing, whatever sound card the machine has or lacks.
const bool kSilentOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

class SilentOutput : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(kSilentOutput); }
};

TEST(OpenAlAudioDevice, ADeviceThatIsNotThereFailsCleanly) {
  frontend::OpenAlAudioDevice device("no such sound card");
  std::string error;
  EXPECT_FALSE(device.Open(error));
  EXPECT_EQ(error, "OpenAL could not open 'no such sound card'");
  // Used anyway, it does nothing.
  device.Play({"tap", Tone(0.1f), 1.0f, 1.0f, 0.0});
  device.StopAll();
  EXPECT_EQ(device.Playing(), 0);
  device.Close();
}

TEST(OpenAlAudioDevice, TheGameRunsSilentWhenNoDeviceOpensAndSaysSoOnce) {
  engine::Engine e;
  engine::LogCapture log;
  auto& audio = e.GetSystem<engine::AudioSystem>();
  audio.Sounds().Add("tap", *Tone(0.1f));
  audio.SetDevice(std::make_unique<frontend::OpenAlAudioDevice>("no such sound card"));
  EXPECT_EQ(audio.Device(), nullptr);
  EXPECT_FALSE(audio.Play("tap"));
  e.RunFrames(3);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(SilentOutput, PlaysEachClipFromOneBufferAndStopsAtOnce) {
  frontend::OpenAlAudioDevice device;
  std::string error;
  ASSERT_TRUE(device.Open(error)) << error;
  const auto clip = Tone(2.0f);
  device.Play({"hum", clip, 0.5f, 1.0f, 0.0});
  device.Play({"hum", clip, 0.5f, 2.0f, 0.0});
  device.Play({"other", Tone(2.0f), 1.0f, 1.0f, 0.0});
  EXPECT_EQ(device.Buffers(), 2u);
  EXPECT_EQ(device.Playing(), 3);
  device.StopAll();
  EXPECT_EQ(device.Playing(), 0);
}

TEST_F(SilentOutput, MoreVoicesThanSourcesReplaceTheLongestPlaying) {
  frontend::OpenAlAudioDevice device;
  std::string error;
  ASSERT_TRUE(device.Open(error)) << error;
  const auto clip = Tone(2.0f);
  for (int i = 0; i < frontend::OpenAlAudioDevice::kSources + 4; ++i) device.Play({"hum", clip, 1.0f, 1.0f, 0.0});
  EXPECT_EQ(device.Playing(), frontend::OpenAlAudioDevice::kSources);
  device.Close();
  EXPECT_EQ(device.Playing(), 0);
}

}  // namespace
