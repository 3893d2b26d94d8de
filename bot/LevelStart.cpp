/*
 * Turns a level counted from 1 into the index in the save data, so level 3 is stored as 2.
 */
#include "bot/LevelStart.h"

#include "game/save/SLS.h"

namespace bot {

bool StoreStartLevel(int level, std::string* error) {
  SaveLoadData* data = SLS::Data();
  if (!data || level < 1) {
    if (error) *error = "cannot start at level " + std::to_string(level) + ": the main scene has no save system";
    return false;
  }
  data->Game.Level.Value(level - 1);
  return true;
}

}  // namespace bot
