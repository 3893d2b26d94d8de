/*
 * Turns each haptic kind into one or two timed pulses, in milliseconds, and hands them to the
 * browser through a small JavaScript function that does nothing where vibration is unsupported.
 */
#include "web/src/BrowserHaptics.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, swingrun_vibrate, (int first, int pause, int second), {
  if (!navigator.vibrate) return;
  try { navigator.vibrate(second > 0 ? [first, pause, second] : first); } catch (e) {}
});
// clang-format on

namespace web {

void BrowserHaptics::Play(engine::HapticKind kind) {
  switch (kind) {
    case engine::HapticKind::Selection:
      // A second pulse of 0 sends a single number, so the pause is ignored.
      return swingrun_vibrate(8, 0, 0);
    case engine::HapticKind::LightImpact:
      return swingrun_vibrate(12, 0, 0);
    case engine::HapticKind::MediumImpact:
      return swingrun_vibrate(20, 0, 0);
    case engine::HapticKind::HeavyImpact:
      return swingrun_vibrate(35, 0, 0);
    case engine::HapticKind::Success:
      return swingrun_vibrate(15, 60, 25);
    case engine::HapticKind::Warning:
      return swingrun_vibrate(25, 80, 25);
    case engine::HapticKind::Failure:
      return swingrun_vibrate(40, 60, 40);
  }
  // Reached only by a value outside the named kinds, as every case returns.
  swingrun_vibrate(10, 0, 0);
}

void BrowserHaptics::Vibrate() { swingrun_vibrate(200, 0, 0); }

void BrowserHaptics::DeviceVibrate() { swingrun_vibrate(200, 0, 0); }

}  // namespace web
