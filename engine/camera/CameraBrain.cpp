#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace engine {

void CameraBrain::DefaultBlend(float seconds) {
  blendTime_ = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f;
}

float CameraBrain::EaseInOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = engine().GetSystem<CameraRig>().Live();
  if (!live) {
    active_.Reset();
    from_.Reset();
    blending_ = false;
    return;
  }
  if (live != active_.Get()) {
    if (!hasOutput_ || blendTime_ <= 0.0f) {
      blending_ = false;
      from_.Reset();
    } else {
      // From a settled camera the blend keeps following it; from the middle of a blend it starts at
      // the view reached, which no single camera describes.
      from_ = blending_ ? nullptr : active_.Get();
      fromPose_ = output_;
      elapsed_ = 0.0f;
      blending_ = true;
    }
    active_ = live;
  }

  const float dt = engine().Time().frameDeltaTime;
  const CameraPose target = live->UpdatePose();
  CameraNoise* noiseIn = live->Noise();
  CameraNoise* noiseOut = nullptr;
  if (blending_) {
    elapsed_ += dt;
    if (VirtualCamera* from = from_.Get()) {
      fromPose_ = from->UpdatePose();
      noiseOut = from->Noise();
    }
    // Frame times summed in floats fall a hair short of the blend time; that still counts as done.
    float u = elapsed_ / blendTime_;
    u = u >= 1.0f - 1e-5f ? 1.0f : u;
    weight_ = EaseInOut(u);
    output_ = CameraPose::Blend(fromPose_, target, weight_);
    if (u >= 1.0f) {
      blending_ = false;
      from_.Reset();
      noiseOut = nullptr;
    }
  } else {
    output_ = target;
  }
  hasOutput_ = true;

  const float w = BlendWeight();
  Vec3 shakePos(0.0f), shakeRot(0.0f);
  if (noiseIn) {
    noiseIn->Advance(dt);
    shakePos += w * noiseIn->PositionOffset();
    shakeRot += w * noiseIn->RotationOffset();
  }
  if (noiseOut && noiseOut != noiseIn) {
    noiseOut->Advance(dt);
    shakePos += (1.0f - w) * noiseOut->PositionOffset();
    shakeRot += (1.0f - w) * noiseOut->RotationOffset();
  }
  transform().SetPositionAndRotation(output_.position + output_.rotation * shakePos,
                                     output_.rotation * EulerToQuat(shakeRot));
}

}  // namespace engine
