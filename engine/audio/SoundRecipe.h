#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundMix.h"

namespace engine {

// A sound described as data: a few tones and noise bursts, each with its own start, length, pitch
// glide and envelope, mixed into one clip when the game starts. A sound file
// (content/sounds/NAME.json) looks like this:
//
//   {"gain": 0.8, "minInterval": 0.05, "maxVoices": 3,
//    "intensity": {"from": 4, "to": 16, "gain": [0.3, 1], "pitch": [0.85, 1.2]},
//    "tones": [{"wave": "sine", "start": 0, "duration": 0.12, "frequency": 880, "frequencyEnd": 1320,
//               "attack": 0.005, "release": 0.08, "decay": 10, "gain": 0.6}]}
//
// Waves: sine, square, triangle, saw and noise; for noise, the frequencies are the cut-off of its
// low-pass filter. The envelope rises over `attack`, falls to silence over the last `release` seconds
// and meanwhile dies away at `decay` per second (0: it holds). Only "tones" is required.
class SoundRecipe {
 public:
  enum class Wave : std::int32_t { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

  struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;
    float duration = 0.1f;
    float frequency = 440.0f;
    float frequencyEnd = 440.0f;  // glides from `frequency` to here (the same unless set)
    float attack = 0.005f;
    float release = 0.02f;
    float decay = 0.0f;
    float gain = 1.0f;
    std::uint32_t seed = 1;  // noise: the same recipe always gives the same clip
  };

  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 48000;
  static constexpr float kMaxLength = 5.0f;  // seconds
  static constexpr size_t kMaxTones = 32;

  int sampleRate = 22050;
  SoundMix mix;
  std::vector<Tone> tones;

  // Reads a recipe; nothing with `error` set ("tones: item 1: frequency: ...") when it is refused.
  static std::optional<SoundRecipe> Parse(const nlohmann::json& json, std::string& error);
  static std::optional<SoundRecipe> Parse(const std::string& text, std::string& error);

  // The length of the mixed clip in seconds.
  float Length() const;
  // Mixes the tones into one clip, scaled down where it would clip.
  SoundClip Synthesize() const;
};

}  // namespace engine
