#pragma once

#include <array>

#include "engine/platform/Haptics.h"

namespace engine {

const char* ToString(HapticKind kind);

// A desktop has no haptic motor: each request is written to the log at debug level and counted.
class DesktopHaptics : public Haptics {
 public:
  void Play(HapticKind kind) override;
  void Vibrate() override;
  void DeviceVibrate() override;

  int Played(HapticKind kind) const;  // 0 for a kind outside the enumeration
  int Vibrations() const { return vibrations_; }
  int DeviceVibrations() const { return deviceVibrations_; }

 private:
  std::array<int, 7> played_{};
  int vibrations_ = 0;
  int deviceVibrations_ = 0;
};

}  // namespace engine
