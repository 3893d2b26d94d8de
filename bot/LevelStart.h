#pragma once

#include <string>

namespace bot {

// Makes the game's first level start, which the session makes one frame after the game's first frame
// from the stored level, a start at `level` (as players count, from 1): it stores index level - 1 in
// the save document of the loaded main scene. Call it after the main scene is loaded and before the
// game's second frame. False with `error` set when there is no save system to store it in.
bool StoreStartLevel(int level, std::string* error);

}  // namespace bot
