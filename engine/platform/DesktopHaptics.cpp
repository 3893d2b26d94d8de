/*
 * Counts haptic requests and logs them. A known kind raises its own counter and leaves a debug
 * line, while an unknown one leaves a warning and no count. The enum's number doubles as the index
 * into the counters, so the kinds have to stay contiguous from 0 and the array has to grow with
 * them.
 */
#include "engine/platform/DesktopHaptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

const char* ToString(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return "Selection";
    case HapticKind::Success:
      return "Success";
    case HapticKind::Warning:
      return "Warning";
    case HapticKind::Failure:
      return "Failure";
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
  }
  return "Unknown";
}

namespace {
size_t Slot(HapticKind kind) { return static_cast<size_t>(static_cast<int>(kind)); }
}  // namespace

void DesktopHaptics::Play(HapticKind kind) {
  const int k = static_cast<int>(kind);
  // With 7 slots, HeavyImpact (6) passes, while 7 or -1 is dropped before it can index outside the
  // array.
  if (k < 0 || Slot(kind) >= played_.size()) {
    Log::Warning("haptics: unknown kind " + std::to_string(k));
    return;
  }
  ++played_[Slot(kind)];
  Log::Debug(std::string("haptics: ") + ToString(kind));
}

void DesktopHaptics::Vibrate() {
  ++vibrations_;
  Log::Debug("haptics: Vibrate");
}

void DesktopHaptics::DeviceVibrate() {
  ++deviceVibrations_;
  Log::Debug("haptics: DeviceVibrate");
}

int DesktopHaptics::Played(HapticKind kind) const {
  const int k = static_cast<int>(kind);
  return (k < 0 || Slot(kind) >= played_.size()) ? 0 : played_[Slot(kind)];
}

}  // namespace engine
