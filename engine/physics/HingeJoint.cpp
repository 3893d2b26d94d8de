/*
 * Checks and stores a hinge's limits, motor and spring, then marks the joint's state dirty through
 * SettingsChanged. No setter here touches the solver, so each can be called whether or not the
 * joint is in a world. A refused value leaves the whole old setting in place.
 */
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

// Turns about the object's own x axis by default. The state gets a pointer back to the hinge, so
// that code holding only a JointState can reach these settings.
HingeJoint::HingeJoint() : Joint(Vec3(1.0f, 0.0f, 0.0f)) { state_->hinge = this; }

void HingeJoint::UseLimits(bool on) {
  useLimits_ = on;
  SettingsChanged();
}

void HingeJoint::Limits(const JointLimits& limits) {
  // Finite has to come first: each comparison with NaN is false, so NaN would pass the range
  // tests. Equal ends are accepted; -200 to 0 is refused, not clamped to -180.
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

}  // namespace engine
