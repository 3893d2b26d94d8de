#pragma once

namespace engine {

// How the audio system plays one sound: its loudness, how often it may start and how many copies may
// sound at once. A sound with an intensity range is played only from `intensityFrom` up, with its
// gain and pitch growing from the first to the second value of their ranges across the intensity
// range (a swing's whoosh grows with the weapon's speed).
struct SoundMix {
  float gain = 1.0f;
  float minInterval = 0.03f;  // seconds of game time between two starts of this sound
  int maxVoices = 4;          // copies of this sound sounding at once

  bool hasIntensity = false;
  float intensityFrom = 0.0f;
  float intensityTo = 1.0f;
  float gainFrom = 1.0f;
  float gainTo = 1.0f;
  float pitchFrom = 1.0f;
  float pitchTo = 1.0f;
};

}  // namespace engine
