#pragma once

namespace engine {

enum class HapticKind : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

// The phone's haptic motor: a haptic of a kind, the plain vibration, and the device vibration.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticKind kind) = 0;
  virtual void Vibrate() = 0;
  virtual void DeviceVibrate() = 0;
};

}  // namespace engine
