#include "engine/physics/HingeJoint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

HingeJoint::HingeJoint() : state_(std::make_unique<physics_detail::JointState>(*this)) {}

HingeJoint::~HingeJoint() = default;

void HingeJoint::OnEnable() {
  if (!GetComponent<Rigidbody>()) {
    Log::Warning("HingeJoint: the object has no Rigidbody; the joint holds nothing until one is added", this);
  }
  engine().GetSystem<PhysicsWorld>().State().Register(*state_);
}

void HingeJoint::OnDisable() {
  if (state_->world) state_->world->Unregister(*state_);
}

void HingeJoint::Rebuild() {
  state_->needsBuild = true;
  state_->keepFrames = false;  // built anew: the current placements give the zero angle
  if (state_->world) state_->world->MarkStructure();
}

void HingeJoint::SettingsChanged() { state_->settingsDirty = true; }

void HingeJoint::ConnectedBody(Rigidbody* body) {
  connected_.Reset(body);
  state_->wantsConnected = body != nullptr;
  Rebuild();
}

void HingeJoint::Anchor(const Vec3& anchor) {
  if (!physics_detail::IsFinite(anchor)) {
    Log::Warning("HingeJoint: the anchor is not a finite vector; it is unchanged", this);
    return;
  }
  anchor_ = anchor;
  Rebuild();
}

void HingeJoint::Axis(const Vec3& axis) {
  if (!physics_detail::IsFinite(axis) || !(glm::length(axis) > 1e-6f)) {
    Log::Warning("HingeJoint: the axis must be a finite, non-zero vector; it is unchanged", this);
    return;
  }
  axis_ = axis;
  Rebuild();
}

void HingeJoint::UseLimits(bool on) {
  useLimits_ = on;
  SettingsChanged();
}

void HingeJoint::Limits(const JointLimits& limits) {
  if (!Finite(limits.min) || !Finite(limits.max) || limits.min > limits.max || limits.min < -180.0f ||
      limits.max > 180.0f) {
    Log::Warning("HingeJoint: limits need -180 <= min <= max <= 180; they are unchanged", this);
    return;
  }
  limits_ = limits;
  SettingsChanged();
}

void HingeJoint::UseMotor(bool on) {
  useMotor_ = on;
  SettingsChanged();
}

void HingeJoint::Motor(const JointMotor& motor) {
  if (!Finite(motor.targetVelocity) || !Finite(motor.force) || motor.force < 0.0f) {
    Log::Warning("HingeJoint: the motor needs a finite speed and a finite force of at least 0; it is unchanged", this);
    return;
  }
  motor_ = motor;
  SettingsChanged();
}

void HingeJoint::UseSpring(bool on) {
  useSpring_ = on;
  SettingsChanged();
}

void HingeJoint::Spring(const JointSpring& spring) {
  if (!Finite(spring.spring) || !Finite(spring.damper) || !Finite(spring.targetPosition) || spring.spring < 0.0f ||
      spring.damper < 0.0f) {
    Log::Warning("HingeJoint: the spring needs finite values and a strength and damper of at least 0; it is unchanged",
                 this);
    return;
  }
  spring_ = spring;
  SettingsChanged();
}

float HingeJoint::Angle() const { return physics_detail::WorldState::JointAngle(*state_); }

bool HingeJoint::IsActive() const { return state_->constraint != nullptr; }

}  // namespace engine
