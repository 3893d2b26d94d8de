/*
 * Works out where a camera wants to be from its own transform and its optional targets, and moves
 * its object there on request. It joins the rig's list when enabled and leaves it when disabled.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"

namespace engine {

CameraNoise* VirtualCamera::Noise() const { return GetComponent<CameraNoise>(); }

CameraPose VirtualCamera::DesiredPose() const {
  const Transform& own = transform();
  CameraPose pose{own.Position(), own.Rotation()};
  if (GameObject* target = follow_.Get()) {
    const Transform& t = target->transform();
    pose.position = t.Position() + (offsetSpace_ == FollowSpace::Target ? t.Rotation() * offset_ : offset_);
  }
  if (GameObject* target = lookAt_.Get()) {
    // Measured from the position after following, so the aim matches where the camera will stand,
    // not where its object is now.
    const Vec3 dir = target->transform().Position() - pose.position;
    // Standing on the target gives no direction to look in: keep the rotation.
    if (glm::length(dir) > 1e-5f) pose.rotation = LookRotation(dir);
  }
  return pose;
}

CameraPose VirtualCamera::UpdatePose() {
  const CameraPose pose = DesiredPose();
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  return pose;
}

void VirtualCamera::OnEnable() { engine().GetSystem<CameraRig>().Register(*this); }

void VirtualCamera::OnDisable() {
  if (auto* rig = engine().FindSystem<CameraRig>()) rig->Unregister(*this);
}

}  // namespace engine
