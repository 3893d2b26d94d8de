#pragma once

// Math types for the whole project come from glm.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

// Euler angles in degrees: the rotation is yaw (y) after pitch (x) after roll (z). +90 of yaw turns
// forward (+Z) into right (+X).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles of a rotation, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// The rotation that looks along `forward` with `up` as near to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace engine
