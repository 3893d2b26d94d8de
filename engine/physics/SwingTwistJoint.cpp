#include "engine/physics/SwingTwistJoint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

SwingTwistJoint::SwingTwistJoint() : state_(std::make_unique<physics_detail::JointState>(*this)) {}

SwingTwistJoint::~SwingTwistJoint() = default;

void SwingTwistJoint::OnEnable() {
  if (!GetComponent<Rigidbody>()) {
    Log::Warning("SwingTwistJoint: the object has no Rigidbody; the joint holds nothing until one is added", this);
  }
  engine().GetSystem<PhysicsWorld>().State().Register(*state_);
}

void SwingTwistJoint::OnDisable() {
  if (state_->world) state_->world->Unregister(*state_);
}

void SwingTwistJoint::Rebuild() {
  state_->needsBuild = true;
  state_->keepFrames = false;
  if (state_->world) state_->world->MarkStructure();
}

void SwingTwistJoint::ConnectedBody(Rigidbody* body) {
  connected_.Reset(body);
  state_->wantsConnected = body != nullptr;
  Rebuild();
}

void SwingTwistJoint::Anchor(const Vec3& anchor) {
  if (!physics_detail::IsFinite(anchor)) {
    Log::Warning("SwingTwistJoint: the anchor is not a finite vector; it is unchanged", this);
    return;
  }
  anchor_ = anchor;
  Rebuild();
}

void SwingTwistJoint::Axis(const Vec3& axis) {
  if (!physics_detail::IsFinite(axis) || !(glm::length(axis) > 1e-6f)) {
    Log::Warning("SwingTwistJoint: the axis must be a finite, non-zero vector; it is unchanged", this);
    return;
  }
  axis_ = axis;
  Rebuild();
}

void SwingTwistJoint::Limits(float swing1, float swing2, float twist) {
  const auto ok = [](float v, float most) { return std::isfinite(v) && v >= 0.0f && v <= most; };
  if (!ok(swing1, 85.0f) || !ok(swing2, 85.0f) || !ok(twist, 180.0f)) {
    Log::Warning("SwingTwistJoint: limits need swings of 0 to 85 degrees and a twist of 0 to 180; they are unchanged",
                 this);
    return;
  }
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
  state_->settingsDirty = true;
}

bool SwingTwistJoint::IsActive() const { return state_->constraint != nullptr; }

}  // namespace engine
