#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// Tilts the camera by a few degrees as the player turns the phone: the rotation rate, times
// `smoothSpeed`, adds up into the camera's own pitch and its parent's yaw, each held within its limits.
class CameraParallax : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::GameObject> m_CameraParent;
  float smoothSpeed = 5.0f;
  engine::Vec2 m_XAngleMinMax{-3.0f, 3.0f};
  engine::Vec2 m_YAngleMinMax{-3.0f, 3.0f};

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "CameraParallax"; }

 private:
  // Maps [0, 360) to (-180, 180]: a - 360 above 180, else a.
  static float FixAngle(float angle);
  static engine::Vec3 FixEulerAngles(const engine::Vec3& angles);
};
