#pragma once

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

// Sits on the main camera and moves it, after every frame's updates, to the pose of the live virtual
// camera (see CameraRig). When the live camera changes, the view blends from where it was to the new
// camera over DefaultBlend seconds with an ease in and out; a change during a blend starts a new
// blend from the view reached. The very first camera, and any change with a blend time of 0, cuts.
// The live camera's noise (and, during a blend, the outgoing camera's, fading out) is added on top;
// it never builds up in the virtual cameras themselves. With no live camera the view holds.
class CameraBrain : public Component {
 public:
  static constexpr float kDefaultBlendSeconds = 2.0f;

  float DefaultBlend() const { return blendTime_; }
  void DefaultBlend(float seconds);  // negative or non-finite counts as 0

  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  // The eased weight of the incoming camera, 1 when not blending.
  float BlendWeight() const { return blending_ ? weight_ : 1.0f; }
  // The view before noise.
  const CameraPose& Output() const { return output_; }

  // The in-out ease of the blends: 0 at 0, 1 at 1, flat at both ends.
  static float EaseInOut(float t);

  void LateUpdate() override;
  const char* TypeName() const override { return "CameraBrain"; }

 private:
  float blendTime_ = kDefaultBlendSeconds;
  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> from_;  // the outgoing camera while it still exists; empty after a cut mid-blend
  CameraPose fromPose_;
  CameraPose output_;
  float elapsed_ = 0.0f;
  float weight_ = 1.0f;
  bool blending_ = false;
  bool hasOutput_ = false;
};

}  // namespace engine
