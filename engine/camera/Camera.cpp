/*
 * Converts points between world, viewport and screen space, and builds the matrices for rendering.
 * The screen conversions go through the viewport ones, which share HalfExtent with the
 * orthographic projection. Position and rotation are read from the transform on each call, so
 * nothing needs refreshing after the camera moves.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"

namespace engine {

namespace {

constexpr float kMinDepth = 1e-6f;

// Perspective division by a depth that may be 0 (a point in the camera's plane): keep its sign.
float SafeDepth(float z) {
  if (std::abs(z) >= kMinDepth) return z;
  return z < 0.0f ? -kMinDepth : kMinDepth;
}

}  // namespace

Camera* Camera::Main(const Engine& engine) {
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    // The first match in the engine's order wins when several cameras carry the tag.
    if (c->Enabled() && c->gameObject()->CompareTag(kMainCameraTag)) return c;
  }
  return nullptr;
}

Camera* Camera::Main() {
  const Engine* e = Engine::Current();
  return e ? Main(*e) : nullptr;
}

void Camera::FieldOfView(float degrees) {
  // A non-finite value keeps the previous setting; clamp alone would let NaN through. The upper
  // limit stays short of 180 degrees, where the tangent in HalfExtent has no finite value.
  if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 1e-3f, 179.999f);
}

void Camera::OrthographicSize(float size) {
  if (std::isfinite(size)) orthographicSize_ = std::max(size, 1e-6f);
}

void Camera::NearClipPlane(float distance) {
  if (std::isfinite(distance)) near_ = std::max(distance, 1e-6f);
}

void Camera::FarClipPlane(float distance) {
  if (std::isfinite(distance)) far_ = std::max(distance, 1e-6f);
}

float Camera::Aspect() const {
  return aspectOverride_ > 0.0f ? aspectOverride_ : engine().GetSystem<InputState>().ScreenAspect();
}

void Camera::Aspect(float aspect) {
  if (std::isfinite(aspect) && aspect > 0.0f) aspectOverride_ = aspect;
}

int Camera::PixelWidth() const { return engine().GetSystem<InputState>().ScreenWidth(); }
int Camera::PixelHeight() const { return engine().GetSystem<InputState>().ScreenHeight(); }

Vec2 Camera::HalfExtent() const {
  // At 60 degrees the half height is tan(30°), about 0.577; an aspect of 2 makes the half width
  // about 1.155.
  const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f);
  return {halfHeight * Aspect(), halfHeight};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  Vec2 extent = HalfExtent();
  // The visible area grows with depth. Behind the camera the depth is negative and mirrors x and
  // y, so callers need the returned z to tell such points apart.
  if (!orthographic_) extent *= SafeDepth(local.z);
  const Vec2 ndc = Vec2(local.x, local.y) / extent;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  Vec2 extent = HalfExtent();
  // In perspective, a z of 0 maps every viewport point to the camera's own position.
  if (!orthographic_) extent *= viewport.z;
  const Vec2 ndc = Vec2(viewport.x, viewport.y) * 2.0f - 1.0f;
  const Vec3 local(ndc.x * extent.x, ndc.y * extent.y, viewport.z);
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The inverse of the camera's pose: the translation applies first, then the rotation.
  return glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    const Vec2 e = HalfExtent();
    // The left-handed form matches a camera looking along +Z.
    return glm::orthoLH_NO(-e.x, e.x, -e.y, e.y, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

}  // namespace engine
