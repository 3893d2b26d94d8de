#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Hand-held shake for a virtual camera on the same object. The signal is a smooth sum of sine waves
// whose phases come from the seed, so a run with the same seed shakes the same way. AmplitudeGain
// scales it (0 is still), FrequencyGain speeds it up or slows it down without a jump.
class CameraNoise : public Component {
 public:
  CameraNoise();

  float AmplitudeGain() const { return amplitudeGain_; }
  void AmplitudeGain(float gain);
  float FrequencyGain() const { return frequencyGain_; }
  void FrequencyGain(float gain);
  // The largest offsets at an amplitude gain of 1: metres along the camera's axes, and degrees of
  // pitch, yaw and roll.
  const Vec3& PositionAmplitude() const { return positionAmplitude_; }
  void PositionAmplitude(const Vec3& metres) { positionAmplitude_ = metres; }
  const Vec3& RotationAmplitude() const { return rotationAmplitude_; }
  void RotationAmplitude(const Vec3& degrees) { rotationAmplitude_ = degrees; }
  // Base shakes per second at a frequency gain of 1.
  float Frequency() const { return frequency_; }
  void Frequency(float hertz);
  std::uint32_t Seed() const { return seed_; }
  void Seed(std::uint32_t seed);

  // Moves the signal on by `seconds` of game time; the camera brain calls it once per frame.
  void Advance(float seconds);
  // The current offsets, in the camera's own axes.
  Vec3 PositionOffset() const;
  Vec3 RotationOffset() const;

  const char* TypeName() const override { return "CameraNoise"; }

 private:
  static constexpr int kChannels = 6;
  static constexpr int kWaves = 3;
  float Channel(int channel) const;

  float amplitudeGain_ = 1.0f;
  float frequencyGain_ = 1.0f;
  Vec3 positionAmplitude_{0.1f, 0.1f, 0.0f};
  Vec3 rotationAmplitude_{0.5f, 0.5f, 0.25f};
  float frequency_ = 1.0f;
  std::uint32_t seed_ = 1;
  double phase_ = 0.0;  // in base cycles
  float offsets_[kChannels][kWaves] = {};
};

}  // namespace engine
