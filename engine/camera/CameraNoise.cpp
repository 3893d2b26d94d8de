/*
 * Turns elapsed time into small position and rotation offsets. Advance moves one shared phase; six
 * channels, three for position and three for rotation, read it through sine waves with their own
 * seeded starting points. Reading changes nothing and can be repeated.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine {

namespace {

// Three octaves that never line up, so the shake does not visibly repeat.
constexpr float kWaveFrequency[] = {1.0f, 2.13f, 4.37f};
constexpr float kWaveWeight[] = {1.0f, 0.5f, 0.25f};
// The sum of the weights, 1 + 0.5 + 0.25; dividing by it keeps a channel within -1 to 1, so change
// both together.
constexpr float kWeightSum = 1.75f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

CameraNoise::CameraNoise() { Seed(seed_); }

void CameraNoise::AmplitudeGain(float gain) { amplitudeGain_ = Finite(gain, 0.0f); }

void CameraNoise::FrequencyGain(float gain) { frequencyGain_ = Finite(gain, 0.0f); }

void CameraNoise::Frequency(float hertz) { frequency_ = Finite(hertz, 0.0f); }

void CameraNoise::Seed(std::uint32_t seed) {
  seed_ = seed;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> phase(0.0f, 1.0f);
  for (auto& channel : offsets_) {
    for (float& o : channel) o = phase(gen);
  }
}

void CameraNoise::Advance(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return;
  // Adding up phase, rather than multiplying total time by the rate, means a new gain affects
  // later growth but not the current value.
  phase_ += static_cast<double>(seconds) * frequency_ * frequencyGain_;
}

float CameraNoise::Channel(int channel) const {
  float sum = 0.0f;
  for (int k = 0; k < kWaves; ++k) {
    const double cycles = phase_ * kWaveFrequency[k] + offsets_[channel][k];
    sum += kWaveWeight[k] * static_cast<float>(std::sin(2.0 * std::numbers::pi * cycles));
  }
  return sum / kWeightSum;
}

Vec3 CameraNoise::PositionOffset() const {
  return amplitudeGain_ * positionAmplitude_ * Vec3(Channel(0), Channel(1), Channel(2));
}

Vec3 CameraNoise::RotationOffset() const {
  return amplitudeGain_ * rotationAmplitude_ * Vec3(Channel(3), Channel(4), Channel(5));
}

}  // namespace engine
