/*
 * Converts between Euler angles in degrees and quaternions and builds look-along rotations;
 * QuatToEuler takes apart the yaw, pitch, roll product that EulerToQuat composes and wraps its
 * results with WrapDegrees.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat EulerToQuat(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

float WrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A tiny negative such as -1e-9 plus 360 rounds to exactly 360 in float; this turns it into 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 QuatToEuler(const Quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]; the matrix is Ry * Rx * Rz.
  auto R = [&](int row, int col) { return m[col][row]; };
  const float s = glm::clamp(-R(1, 2), -1.0f, 1.0f);
  float x, y, z;
  // Near 90 degrees of pitch, yaw and roll turn about the same axis, so yaw takes both: pitch 90,
  // yaw 30, roll 10 reads back as 90, 20, 0.
  if (std::abs(s) > 0.99999f) {
    x = std::asin(s);
    z = 0.0f;
    y = std::atan2(-R(2, 0), R(0, 0));
  } else {
    x = std::asin(s);
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so another axis replaces up.
  if (glm::length(r) < 1e-6f) {
    r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
