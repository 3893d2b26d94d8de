#pragma once

#include "game/save/SaveLoadData.h"

// Short way to the save document.
class SLS {
 public:
  // The document of the save system, or nullptr while there is none.
  static SaveLoadData* Data();
  // Writes at once, bypassing the throttle (after changes made inside a value).
  static void Save();
};
