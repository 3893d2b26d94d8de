#pragma once

#include <vector>

namespace engine {

// A short mono sound: samples in [-1, 1] at `sampleRate` per second.
struct SoundClip {
  int sampleRate = 22050;
  std::vector<float> samples;

  float Duration() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace engine
