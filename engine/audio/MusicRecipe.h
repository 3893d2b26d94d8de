#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace engine {

// A loop of music described as data, mixed into one clip when the game starts and played round
// and round without a gap (what sounds past the loop's end is mixed into its start). A music file
// (content/music/NAME.json):
//
//   {"tempo": 112, "beats": 16, "gain": 0.35,
//    "voices": [{"wave": "triangle", "step": 0.5, "gain": 0.4, "attack": 0.01, "release": 0.08,
//                "decay": 2, "notes": "C3 - G3 . A3 - F3 ."},
//               {"wave": "noise", "step": 0.5, "gain": 0.2, "frequency": 6000, "length": 0.05,
//                "notes": "x . x . x . x ."}]}
//
// `notes` has one word per step of `step` beats: a note (C4, F#3, Bb2), "-" holding the one before,
// "." a rest, "x" a hit at the voice's `frequency` (the low-pass cut-off for noise). A voice's notes
// repeat until the loop's `beats` are filled. A held note lasts its steps, a hit `length` seconds.
class MusicRecipe {
 public:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  struct Voice {
    Wave wave = Wave::Triangle;
    float step = 0.5f;  // beats
    float gain = 0.5f;
    float attack = 0.005f;
    float release = 0.05f;
    float decay = 0.0f;
    float frequency = 440.0f;
    float length = 0.1f;
    std::vector<std::string> notes;
  };

  static constexpr float kMaxLength = 60.0f;  // seconds of one loop
  static constexpr size_t kMaxVoices = 8;

  float tempo = 110.0f;  // beats per minute
  float beats = 16.0f;
  float gain = 0.35f;
  int sampleRate = 22050;
  std::vector<Voice> voices;

  // Reads a recipe; nothing with `error` set ("voices: item 1: notes: ...") when it is refused.
  static std::optional<MusicRecipe> Parse(const std::string& text, std::string& error);
  float Length() const { return beats * 60.0f / tempo; }
  // The loop, its end running on into its start.
  SoundClip Synthesize() const;
  // The frequency of a note name ("A4" is 440 Hz); false for a word that is not a note.
  static bool NoteFrequency(const std::string& word, float& hertz);
};

}  // namespace engine
