#pragma once

namespace engine {

// Angle range of a hinge, in degrees, each within [-180, 180] and min <= max.
struct JointLimits {
  float min = -45.0f;
  float max = 45.0f;
};

// Drives a hinge toward an angular speed (degrees per second) with at most `force` (newton metres).
struct JointMotor {
  float targetVelocity = 0.0f;
  float force = 0.0f;
};

// Pulls a hinge toward `targetPosition` (degrees) with `spring` (newton metres per radian) and
// `damper` (newton metre seconds per radian).
struct JointSpring {
  float spring = 0.0f;
  float damper = 0.0f;
  float targetPosition = 0.0f;
};

}  // namespace engine
