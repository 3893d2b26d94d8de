#pragma once

#include "game/save/StoredValue.h"

// Progress through the levels and the coin balance.
class GameData {
 public:
  StoredValue<int> Level{0};
  StoredValue<int> Coins{0};
  StoredValue<bool> TutorialShown;
};
