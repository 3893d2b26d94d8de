#pragma once

#include <string>

#include "game/hero/Weapons.h"

namespace report {

// The weapon kind as the level content names it ("Thor_Hammer").
std::string WeaponName(Weapons weapon);

}  // namespace report
