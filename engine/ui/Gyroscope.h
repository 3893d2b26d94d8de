#pragma once

#include "engine/core/Math.h"

namespace engine {

// The device's rotation sensor as the game reads it. A source (the device, window keys, a test script)
// feeds raw rates; readers get the rate with the sensor's drift removed, in radians per second about
// the device's x, y and z axes. While switched off it reads zero, as a phone does before the sensor
// starts.
class Gyroscope {
 public:
  bool Enabled() const { return enabled_; }
  void Enabled(bool on) { enabled_ = on; }

  // Fed by the source once per sample; the value holds until the next sample. Non-finite channels
  // read as 0 so a broken sensor cannot poison camera angles.
  void FeedRotationRate(const Vec3& radiansPerSecond);
  // The sensor's constant offset at rest, as the source measured it.
  void Drift(const Vec3& radiansPerSecond);
  const Vec3& Drift() const { return drift_; }

  Vec3 RotationRate() const { return enabled_ ? raw_ : Vec3(0.0f); }
  Vec3 RotationRateUnbiased() const { return enabled_ ? raw_ - drift_ : Vec3(0.0f); }

 private:
  Vec3 raw_{0.0f};
  Vec3 drift_{0.0f};
  bool enabled_ = false;
};

}  // namespace engine
