#pragma once

#include "engine/platform/Haptics.h"

namespace web {

// The phone's motor through the browser's navigator.vibrate, where the browser has it (it does
// nothing elsewhere): a short pulse for each kind, stronger kinds longer, a success or failure a
// pattern of two.
class BrowserHaptics : public engine::Haptics {
 public:
  void Play(engine::HapticKind kind) override;
  void Vibrate() override;
  void DeviceVibrate() override;
};

}  // namespace web
