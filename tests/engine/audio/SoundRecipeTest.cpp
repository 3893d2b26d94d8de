/*
 * Parses sound recipes from JSON text and checks the samples they synthesize, the mix settings
 * they carry and the messages for refused input. Accepted recipes go through the Read helper and
 * mostly on to Synthesize, whose clip is measured sample by sample at positions worked out from
 * the sample rate. Refused recipes run through one parameterised test that compares the whole
 * error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/SoundRecipe.h"

namespace {

using engine::SoundRecipe;

// Uses EXPECT because a fatal gtest assertion cannot be used in a function that returns a value.
// After a failed parse the caller gets a default recipe instead of dereferencing an empty result.
SoundRecipe Read(const std::string& text) {
  std::string error;
  auto recipe = SoundRecipe::Parse(text, error);
  EXPECT_TRUE(recipe) << error;
  return recipe ? *recipe : SoundRecipe{};
}

TEST(SoundRecipe, MixesItsTonesIntoOneClipOfTheRightLength) {
  const SoundRecipe recipe = Read(R"({"sampleRate": 8000, "tones": [
      {"wave": "sine", "start": 0.1, "duration": 0.2, "frequency": 400, "attack": 0, "release": 0},
      {"wave": "noise", "start": 0, "duration": 0.05, "frequency": 2000}]})");
  // The clip lasts until its latest tone ends: 0.1 + 0.2 = 0.3 s, which at 8000 samples a second
  // gives 2400. The noise stops at sample 400 and the sine starts at sample 800.
  const engine::SoundClip clip = recipe.Synthesize();
  EXPECT_EQ(clip.sampleRate, 8000);
  EXPECT_EQ(clip.samples.size(), 2400u);
  EXPECT_NEAR(clip.Duration(), 0.3f, 1e-4f);
  // Between the noise burst and the tone nothing sounds; the tone reaches full swing.
  for (size_t i = 420; i < 800; ++i) EXPECT_EQ(clip.samples[i], 0.0f) << i;
  // At 400 Hz one cycle spans 20 samples, enough for some to fall close to the crest, and with
  // attack and release at 0 no envelope holds the peak down.
  float peak = 0.0f;
  for (size_t i = 800; i < 2400; ++i) peak = std::max(peak, std::abs(clip.samples[i]));
  EXPECT_GT(peak, 0.95f);
  EXPECT_LE(peak, 1.0f);
  // The same recipe gives the same clip, noise included.
  EXPECT_EQ(recipe.Synthesize().samples, clip.samples);
}

TEST(SoundRecipe, ALoudMixIsScaledDownInsteadOfClipping) {
  const SoundRecipe recipe = Read(R"({"tones": [
      {"wave": "square", "duration": 0.1, "frequency": 200, "gain": 3},
      {"wave": "square", "duration": 0.1, "frequency": 200, "gain": 3}]})");
  // Two equal square waves of gain 3 add up to as much as 6, far outside the range of -1 to 1. The
  // whole mix is scaled so that its peak lands on 0.99.
  const engine::SoundClip clip = recipe.Synthesize();
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.99f, 1e-4f);
}

TEST(SoundRecipe, EnvelopeRisesAndFallsToSilence) {
  const SoundRecipe recipe = Read(R"({"sampleRate": 10000, "tones": [
      {"wave": "square", "duration": 0.1, "frequency": 1000, "attack": 0.02, "release": 0.02, "gain": 0.5}]})");
  const engine::SoundClip clip = recipe.Synthesize();
  EXPECT_NEAR(std::abs(clip.samples[10]), 0.5f * 10.0f / 200.0f, 1e-3f);  // 1 ms into a 20 ms attack
  // The tone is 1000 samples long with 200 each for attack and release, so sample 500 lies on the
  // level stretch at the full gain of 0.5. Sample 999 is the last of the release. Absolute values
  // are compared because a square wave changes sign.
  EXPECT_NEAR(std::abs(clip.samples[500]), 0.5f, 1e-3f);
  EXPECT_LT(std::abs(clip.samples[999]), 0.01f);
}

TEST(SoundRecipe, MixAndIntensityAreRead) {
  const SoundRecipe recipe = Read(R"({"gain": 0.5, "minInterval": 0.2, "maxVoices": 2,
      "intensity": {"from": 4, "to": 16, "gain": [0.3, 1], "pitch": [0.8, 1.2]},
      "tones": [{"duration": 0.1}]})");
  EXPECT_FLOAT_EQ(recipe.mix.gain, 0.5f);
  EXPECT_FLOAT_EQ(recipe.mix.minInterval, 0.2f);
  EXPECT_EQ(recipe.mix.maxVoices, 2);
  EXPECT_TRUE(recipe.mix.hasIntensity);
  EXPECT_FLOAT_EQ(recipe.mix.intensityTo, 16.0f);
  EXPECT_FLOAT_EQ(recipe.mix.pitchFrom, 0.8f);
  // Leaving out the intensity block has to clear the flag, so that a plain sound is not scaled by
  // intensity.
  EXPECT_FALSE(Read(R"({"tones": [{"duration": 0.1}]})").mix.hasIntensity);
}

// One refused recipe: the test's name, the JSON text and the exact message expected.
struct BadCase {
  const char* name;
  const char* text;
  const char* error;
};

class BadRecipe : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRecipe, IsRefusedWithTheReason) {
  std::string error;
  EXPECT_FALSE(SoundRecipe::Parse(std::string(GetParam().text), error));
  EXPECT_EQ(error, GetParam().error);
}

// Messages are compared whole, so rewording one in the parser, or changing a limit it quotes,
// means changing it here too. Item numbers count from 0: in FrequencyOutOfRange the empty first
// tone passes and the second is named. TooLong has a permitted duration, but 4 + 2 = 6 s exceeds
// the 5 s limit. IntensityBackwards uses equal ends, which are refused as well. The lambda turns
// each name into part of a gtest test name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipe,
    ::testing::Values(
        BadCase{"NotJson", "{", "not valid JSON"}, BadCase{"NotAnObject", "[]", "a sound file holds one object"},
        BadCase{"NoTones", "{}", "tones: needs a list of 1 to 32 tones"},
        BadCase{"EmptyTones", R"({"tones": []})", "tones: needs a list of 1 to 32 tones"},
        BadCase{"UnknownMember", R"({"tone": [], "tones": [{}]})",
                "unknown member 'tone'; known are sampleRate, gain, minInterval, maxVoices, intensity, tones"},
        BadCase{"BadWave", R"({"tones": [{"wave": "sinus"}]})",
                "tones: item 0: wave: needs one of sine, square, triangle, saw, noise"},
        BadCase{"FrequencyOutOfRange", R"({"tones": [{}, {"frequency": 5}]})",
                "tones: item 1: frequency: needs a number from 20 to 20000"},
        BadCase{"TooLong", R"({"tones": [{"start": 4, "duration": 2}]})",
                "tones: item 0: start + duration: the sound may last at most 5 s"},
        BadCase{"NoDuration", R"({"tones": [{"duration": 0}]})",
                "tones: item 0: duration: needs a number from 0.001 to 5"},
        BadCase{"SampleRate", R"({"sampleRate": 44100.5, "tones": [{}]})",
                "sampleRate: needs a whole number from 8000 to 48000"},
        BadCase{"Voices", R"({"maxVoices": 0, "tones": [{}]})", "maxVoices: needs a whole number from 1 to 16"},
        BadCase{"IntensityBackwards", R"({"intensity": {"from": 5, "to": 5}, "tones": [{}]})",
                "intensity: to: needs to be above from"},
        BadCase{"IntensityPair", R"({"intensity": {"gain": [1]}, "tones": [{}]})",
                "intensity: gain: needs two numbers, [from, to]"},
        BadCase{"ToneNotObject", R"({"tones": [3]})", "tones: item 0: needs an object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
