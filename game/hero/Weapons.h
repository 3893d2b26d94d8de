#pragma once

#include <cstdint>

// The weapon kind of a level. The numbers are stored in level content; keep them stable.
enum class Weapons : std::int32_t {
  SimpleStick = 0,
  Thor_Hammer = 1,
  Sword = 2,
  Dildo = 3,
  Sword_Simple = 4,
};
