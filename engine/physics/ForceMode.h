#pragma once

#include <cstdint>

namespace engine {

// How Rigidbody::AddForce and AddTorque treat their argument.
enum class ForceMode : std::int32_t {
  Force = 0,           // continuous: summed, and the sum acts over the next physics step (uses mass)
  Acceleration = 1,    // continuous, ignores mass
  Impulse = 2,         // at once: velocity changes by value / mass
  VelocityChange = 3,  // at once, ignores mass
};

}  // namespace engine
