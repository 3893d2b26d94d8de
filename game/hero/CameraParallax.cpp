/*
 * Adds the gyroscope rate into the current local angles each frame, so the transforms themselves
 * hold the accumulated tilt.
 */
#include "game/hero/CameraParallax.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"

void CameraParallax::Start() { engine().GetSystem<engine::InputState>().Gyro().Enabled(true); }

float CameraParallax::FixAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

engine::Vec3 CameraParallax::FixEulerAngles(const engine::Vec3& angles) {
  return {FixAngle(angles.x), FixAngle(angles.y), FixAngle(angles.z)};
}

void CameraParallax::Update() {
  const engine::Vec3 rate = engine().GetSystem<engine::InputState>().Gyro().RotationRateUnbiased();
  const float dt = engine().Time().deltaTime();
  const float vertical = -rate.x * smoothSpeed * dt;
  const float horizontal = -rate.y * smoothSpeed * dt;

  if (engine::GameObject* parent = m_CameraParent.Get()) {
    // The angles are made signed before clamping: with the default limits a yaw of 358 would clamp
    // to 3, while as -2 it stays in range.
    engine::Vec3 euler = FixEulerAngles(parent->transform().LocalEulerAngles());
    // std::clamp needs its upper bound at or above its lower one; with limits (3, -3) std::max
    // makes both 3.
    euler.y = std::clamp(euler.y + horizontal, m_YAngleMinMax.x, std::max(m_YAngleMinMax.x, m_YAngleMinMax.y));
    parent->transform().LocalEulerAngles(euler);
  }
  engine::Vec3 own = FixEulerAngles(transform().LocalEulerAngles());
  own.x = std::clamp(own.x + vertical, m_XAngleMinMax.x, std::max(m_XAngleMinMax.x, m_XAngleMinMax.y));
  transform().LocalEulerAngles(own);
}
