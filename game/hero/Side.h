#pragma once

#include <cstdint>

// Which way a turn pad turns the hero. The numbers are stored in level content.
enum class Side : std::int32_t {
  Right = 0,
  Left = 1,
};
