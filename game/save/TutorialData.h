#pragma once

#include <vector>

#include "game/save/StoredValue.h"

// The numbers of the tutorials the player has passed.
class TutorialData {
 public:
  StoredValue<std::vector<int>> Passed;
};
