#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

// A view into the world: perspective (vertical field of view) or orthographic (half the view's
// height), looking along its object's forward (+Z) with +Y up. The aspect ratio follows the screen
// unless set. Screen points are pixels with the origin at the bottom-left and z the distance along
// the camera's forward.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* Main(const Engine& engine);
  // The same for the running engine.
  static Camera* Main();

  bool Orthographic() const { return orthographic_; }
  void Orthographic(bool on) { orthographic_ = on; }
  // Degrees, kept inside (0, 180).
  float FieldOfView() const { return fieldOfView_; }
  void FieldOfView(float degrees);
  // Kept positive.
  float OrthographicSize() const { return orthographicSize_; }
  void OrthographicSize(float size);
  float NearClipPlane() const { return near_; }
  void NearClipPlane(float distance);
  float FarClipPlane() const { return far_; }
  void FarClipPlane(float distance);

  // Width over height: the screen's, or the value set until ResetAspect.
  float Aspect() const;
  void Aspect(float aspect);
  void ResetAspect() { aspectOverride_ = 0.0f; }
  int PixelWidth() const;
  int PixelHeight() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;

  // For a renderer: world to camera space, and camera space to clip space (depth -1 to 1).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  const char* TypeName() const override { return "Camera"; }

 private:
  // Half the view's width and height at distance 1 (perspective) or in total (orthographic).
  Vec2 HalfExtent() const;

  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float aspectOverride_ = 0.0f;
};

}  // namespace engine
