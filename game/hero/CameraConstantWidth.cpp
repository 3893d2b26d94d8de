/*
 * Adapts the camera to the screen's shape, blending between keeping the design width
 * (m_WidthOrHeight 0) and the design height (1). Start records the camera's initial values, and
 * Update computes from those rather than from the current ones, so repeated frames do not add up.
 */
#include "game/hero/CameraConstantWidth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/Camera.h"

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float hFovInRads = hFovInDeg * kPi / 180.0f;
  return 2.0f * std::atan(std::tan(hFovInRads / 2.0f) / aspectRatio) * 180.0f / kPi;
}

void CameraConstantWidth::Start() {
  m_Camera = GetComponent<engine::Camera>();
  engine::Camera* camera = m_Camera.Get();
  if (!camera) return;
  m_InitialSize = camera->OrthographicSize();
  // A design resolution without height would make every later size infinite: keep the screen's.
  m_TargetAspect = m_DefaultResolution.y > 0.0f ? m_DefaultResolution.x / m_DefaultResolution.y : camera->Aspect();
  m_InitialFov = camera->FieldOfView();
  // The inverse aspect turns the conversion round, from vertical to horizontal: 53.1 degrees at a
  // design aspect of 2 gives about 90.
  m_HorizontalFov = CalcVerticalFov(m_InitialFov, 1.0f / m_TargetAspect);
}

void CameraConstantWidth::Update() {
  engine::Camera* camera = m_Camera.Get();
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // values.
  if (!camera || !(m_TargetAspect > 0.0f)) return;
  const float aspect = camera->Aspect();
  if (!(aspect > 0.0f)) return;
  if (camera->Orthographic()) {
    camera->OrthographicSize(Lerp(m_InitialSize * (m_TargetAspect / aspect), m_InitialSize, m_WidthOrHeight));
  } else {
    camera->FieldOfView(Lerp(CalcVerticalFov(m_HorizontalFov, aspect), m_InitialFov, m_WidthOrHeight));
  }
}
