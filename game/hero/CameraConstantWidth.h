#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// Keeps the camera's horizontal view of the design resolution on screens of any aspect ratio
// (`m_WidthOrHeight` 0), or its vertical view (1), or a blend of both.
class CameraConstantWidth : public engine::Component {
 public:
  // Content.
  engine::Vec2 m_DefaultResolution{720.0f, 1280.0f};
  float m_WidthOrHeight = 0.0f;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "CameraConstantWidth"; }

 private:
  // The vertical field of view (degrees) that gives the horizontal one `hFovInDeg` at `aspectRatio`.
  static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

  engine::Ref<engine::Camera> m_Camera;
  float m_InitialSize = 0.0f;
  float m_TargetAspect = 0.0f;
  float m_InitialFov = 0.0f;
  float m_HorizontalFov = 0.0f;
};
