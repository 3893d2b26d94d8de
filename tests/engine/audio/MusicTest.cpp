/*
 * Covers music from recipe text to playback: note words become frequencies, recipes are parsed or
 * refused, a recipe is synthesized into a loop, and AudioSystem plays that loop. The playback
 * tests put a recording device behind AudioSystem and read back the music's name, gain and start
 * count. Time there moves only when the engine is run, so each expected gain belongs to a known
 * moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicRecipe.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

TEST(MusicRecipe, NotesAreNamedAsMusiciansNameThem) {
  const struct {
    const char* word;
    float hertz;
  } cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"A3", 220.0f}, {"F#3", 185.0f}, {"Bb2", 116.54f}, {"C8", 4186.0f}};
  // Equal temperament around A4 = 440 Hz: C4 lies nine semitones below, so 440 * 2^(-9/12) =
  // 261.63.
  for (const auto& c : cases) {
    float hertz = 0.0f;
    EXPECT_TRUE(engine::MusicRecipe::NoteFrequency(c.word, hertz)) << c.word;
    EXPECT_NEAR(hertz, c.hertz, 0.05f) << c.word;
  }
  // In turn: a letter outside A to G, no octave, an octave above the accepted C8, a lower-case
  // letter, a sharp without an octave, and a digit too many.
  for (const char* word : {"H4", "C", "C9", "c4", "C#", "Cb44"}) {
    float hertz = 0.0f;
    EXPECT_FALSE(engine::MusicRecipe::NoteFrequency(word, hertz)) << word;
  }
}

TEST(MusicRecipe, ABadFileIsRefusedWithWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"voices": []})", "voices: needs a list of 1 to 8 voices"},
      {R"({"tempo": 10, "voices": [{"notes": "C4"}]})", "tempo: needs a number from 30 to 300"},
      {R"({"tempo": 30, "beats": 256, "voices": [{"notes": "C4"}]})", "beats: the loop would last longer than 60 s"},
      {R"({"voices": [{"notes": "C4 H4"}]})", "voices: item 0: notes: 'H4' is not a note (C4, F#3, Bb2), -, . or x"},
      {R"({"voices": [{"wave": "buzz", "notes": "C4"}]})", "voices: item 0: wave: needs one of"},
      {R"({"voices": [{"notes": ""}]})", "voices: item 0: notes: needs 1 to 1024 words"},
      {"[1, 2]", "is not a JSON object"},
  };
  // The third case has tempo and beats that give 256 * 60 / 30 = 512 s, far over the 60 s limit.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::MusicRecipe::Parse(c.text, error)) << c.text;
    // rfind from position 0 matches only at the start, so the expected text is a prefix and the
    // list of wave names may follow it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

TEST(MusicRecipe, TheLoopHasNoSeamANoteSoundingPastTheEndGoesOnAtTheStart) {
  // One bar at 120 beats a minute is 2 s; the note on the last beat is held past the end.
  std::string error;
  // A beat lasts 0.5 s, so three rests fill 0 to 1.5 s and A4 sounds from 1.5 to 2 s. Its 0.3 s
  // release falls past the end and has to wrap round to the start.
  const auto recipe = engine::MusicRecipe::Parse(
      R"({"tempo": 120, "beats": 4, "voices": [{"wave": "sine", "step": 1, "release": 0.3, "notes": ". . . A4"}]})",
      error);
  ASSERT_TRUE(recipe) << error;
  const engine::SoundClip clip = recipe->Synthesize();
  EXPECT_NEAR(clip.Duration(), 2.0f, 0.001f);
  // Peak level between two times in seconds; `to` must not pass the clip's end, as the samples are
  // indexed unchecked.
  auto loudness = [&](float from, float to) {
    float peak = 0.0f;
    for (size_t i = static_cast<size_t>(from * clip.sampleRate); i < static_cast<size_t>(to * clip.sampleRate); ++i) {
      peak = std::max(peak, std::abs(clip.samples[i]));
    }
    return peak;
  };
  // The window opens after the wrapped release has ended at 0.3 s and closes before the note
  // starts at 1.5 s.
  EXPECT_LT(loudness(0.5f, 1.4f), 1e-6f);  // the rests
  EXPECT_GT(loudness(1.6f, 2.0f), 0.1f);   // the note
  EXPECT_GT(loudness(0.0f, 0.1f), 0.02f);  // its release, at the start of the loop
  // The end of the clip runs on into its start without a jump.
  EXPECT_LT(std::abs(clip.samples.back() - clip.samples.front()), 0.15f);
}

class MusicPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<engine::RecordingAudioDevice>();
    // Taken before the move, which empties `device`; the audio system owns the recorder from then
    // on.
    recorder = device.get();
    audio.SetDevice(std::move(device));
    std::string error;
    auto loop = engine::MusicRecipe::Parse(R"({"voices": [{"notes": "C4 E4 G4 E4"}]})", error);
    // A fatal failure in SetUp keeps the test body from running, so no test plays a sound that was
    // not added.
    ASSERT_TRUE(loop) << error;
    engine::SoundMix mix;
    mix.maxVoices = 1;
    audio.Sounds().Add("music/test", loop->Synthesize(), mix);
    // The gains of 0.8 here and 0.1 for the step below lie on either side of the loudness that
    // ducks music.
    auto hit = engine::SoundRecipe::Parse(std::string(R"({"gain": 0.8, "tones": [{"duration": 0.1}]})"), error);
    ASSERT_TRUE(hit) << error;
    audio.Sounds().Add("hit", *hit);
    auto step = engine::SoundRecipe::Parse(std::string(R"({"gain": 0.1, "tones": [{"duration": 0.05}]})"), error);
    ASSERT_TRUE(step) << error;
    audio.Sounds().Add("step", *step);
  }

  engine::Engine e;
  engine::LogCapture log;
  // Initialised from `e`, so it has to be declared after it.
  engine::AudioSystem& audio = e.GetSystem<engine::AudioSystem>();
  engine::RecordingAudioDevice* recorder = nullptr;
};

TEST_F(MusicPlayback, MusicLoopsDucksUnderALoudEffectAndComesBack) {
  audio.PlayMusic("music/test");
  EXPECT_EQ(recorder->Music(), "music/test");
  e.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(recorder->MusicGainNow(), 1.0f);
  audio.PlayMusic("music/test");  // the same music plays on
  EXPECT_EQ(recorder->MusicStarts(), 1);
  audio.Play("step");  // a murmur does not duck it
  e.RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(recorder->MusicGainNow(), 1.0f);
  audio.Play("hit");
  e.RunSeconds(0.2f);
  // The hit's tone lasts 0.1 s, yet the music is still down at 0.2 s; by 0.8 s it is back at full
  // gain.
  EXPECT_LT(recorder->MusicGainNow(), 0.6f);
  e.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(recorder->MusicGainNow(), 1.0f);
}

TEST_F(MusicPlayback, AFadeEndsTheMusicAndTheSoundSwitchSilencesItUntilItIsOnAgain) {
  audio.PlayMusic("music/test");
  audio.FadeOutMusic(1.0f);
  e.RunSeconds(0.5f);
  // Half of the 1 s fade has passed, so a linear fade stands at about 0.5.
  EXPECT_NEAR(recorder->MusicGainNow(), 0.5f, 0.05f);
  e.RunSeconds(0.6f);
  // At 1.1 s the fade is over, and both the device and the system have dropped the music instead
  // of holding it at zero gain.
  EXPECT_EQ(recorder->Music(), "");
  EXPECT_EQ(audio.Music(), "");

  audio.PlayMusic("music/test");
  audio.Enabled(false);
  EXPECT_EQ(recorder->Music(), "");
  audio.PlayMusic("music/test");  // a level starting while sound is off
  EXPECT_EQ(recorder->Music(), "");
  audio.Enabled(true);
  // No PlayMusic call follows the switch, so the system itself must remember what was asked for
  // while sound was off.
  EXPECT_EQ(recorder->Music(), "music/test");
}

}  // namespace
