#pragma once

namespace report {

// A place on the ground seen from above, in metres: x to the right, z forward (up on a map).
struct MapPoint {
  float x = 0.0f;
  float z = 0.0f;
};

}  // namespace report
