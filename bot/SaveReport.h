#pragma once

#include <string>

namespace bot {

// Why the player's progress is not all in the settings store: the save system's last write was
// refused and the change is still pending (after the game has ended, it is lost). Empty when
// everything is stored, or when there is no save system.
std::string UnsavedProgress();

}  // namespace bot
