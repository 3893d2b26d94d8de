#pragma once

#include "game/save/StoredValue.h"

// The player's sound and vibration switches.
class SettingsData {
 public:
  StoredValue<bool> SoundEnabled{true};
  StoredValue<bool> VibrationEnabled{true};
};
