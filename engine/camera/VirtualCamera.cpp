/*
 * Works out where a virtual camera stands from its follow and look-at targets and writes that to
 * its own transform. UpdatePose runs CatchUp first, which moves the damped turn on, and then
 * DesiredPose, which reads it through OffsetTurn. Enabling registers the camera with the CameraRig
 * and disabling takes it out.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"

namespace engine {

CameraNoise* VirtualCamera::Noise() const { return GetComponent<CameraNoise>(); }

void VirtualCamera::Damping(float seconds) { damping_ = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0f; }

Quat VirtualCamera::OffsetTurn(const Transform& target) const {
  const std::uint64_t frame = engine().Time().frameCount;
  // A turn from this frame or the last is still usable; after a longer gap the target's own
  // rotation is used, without lag.
  const bool fresh = turnFrame_ == frame || turnFrame_ + 1 == frame;
  if (hasTurn_ && fresh && damping_ > 0.0f && turnOf_.Get() == follow_.Get()) return turn_;
  return target.Rotation();
}

void VirtualCamera::CatchUp() {
  GameObject* target = follow_.Get();
  if (offsetSpace_ != FollowSpace::Target || !target) {
    hasTurn_ = false;
    return;
  }
  const Clock& clock = engine().Time();
  const Quat want = target->transform().Rotation();
  // A second call in one frame must not ease twice.
  if (hasTurn_ && clock.frameCount == turnFrame_ && turnOf_.Get() == target) return;  // already this frame
  // Easing needs an unbroken run of frames on one target; otherwise the turn snaps to it.
  const bool carryOn = hasTurn_ && turnOf_.Get() == target && clock.frameCount == turnFrame_ + 1 && damping_ > 0.0f;
  if (carryOn) {
    // The exponential share keeps the lag independent of frame rate: at damping 0.5 a 0.1 s frame
    // closes 1 - exp(-0.2), about 18% of the gap.
    const float share = 1.0f - std::exp(-clock.frameDeltaTime / damping_);
    turn_ = glm::normalize(glm::slerp(turn_, want, share));
  } else {
    turn_ = want;
  }
  turnOf_ = target;
  turnFrame_ = clock.frameCount;
  hasTurn_ = true;
}

CameraPose VirtualCamera::DesiredPose() const {
  const Transform& own = transform();
  CameraPose pose{own.Position(), own.Rotation()};
  if (GameObject* target = follow_.Get()) {
    const Transform& t = target->transform();
    pose.position = t.Position() + (offsetSpace_ == FollowSpace::Target ? OffsetTurn(t) * offset_ : offset_);
  }
  if (GameObject* target = lookAt_.Get()) {
    const Vec3 dir = target->transform().Position() - pose.position;
    // Standing on the target gives no direction to look in: keep the rotation.
    if (glm::length(dir) > 1e-5f) pose.rotation = LookRotation(dir);
  }
  return pose;
}

CameraPose VirtualCamera::UpdatePose() {
  CatchUp();
  const CameraPose pose = DesiredPose();
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  return pose;
}

void VirtualCamera::OnEnable() { engine().GetSystem<CameraRig>().Register(*this); }

void VirtualCamera::OnDisable() {
  if (auto* rig = engine().FindSystem<CameraRig>()) rig->Unregister(*this);
}

}  // namespace engine
