/*
 * Puts a checked interface in degrees over a Bullet body that BodyState holds. Velocities, damping
 * and sleep thresholds are written to the Bullet body at once; mass, gravity use and frozen axes
 * are stored in the state and carried over by ApplyProperties. Continuous forces and torques are
 * only summed in the state, for the world to hand over at its next step. Enabling joins the world
 * and disabling leaves it, but the properties can be set outside a world too.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::IsFinite;
using physics_detail::ToBt;

namespace {

// Values that would poison the simulation are refused where they come in.
bool Refuse(const Vec3& v, const char* what, const Object* context) {
  // True means refused, so callers return at once on it.
  if (IsFinite(v)) return false;
  Log::Warning(std::string("Rigidbody: ") + what + " is not a finite vector; it is ignored", context);
  return true;
}

Vec3 RadiansToDegrees(const btVector3& v) { return glm::degrees(FromBt(v)); }

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<physics_detail::BodyState>(*this)) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { engine().GetSystem<PhysicsWorld>().State().Register(*state_); }

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->Unregister(*state_);
}

float Rigidbody::Mass() const { return state_->mass; }

void Rigidbody::Mass(float mass) {
  // Written as !(mass > 0) so that NaN is caught along with zero and negative values.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody: mass " + std::to_string(mass) + " is not a positive number; the mass is unchanged", this);
    return;
  }
  state_->mass = mass;
  // ApplyProperties needs a gravity vector even when the body is in no world; 9.81 downward then
  // takes the place of the world's own.
  state_->ApplyProperties(state_->world ? ToBt(state_->world->gravity) : btVector3(0, -9.81f, 0));
}

float Rigidbody::InertiaScale() const { return state_->inertiaScale; }

void Rigidbody::InertiaScale(float scale) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    Log::Warning("Rigidbody: the inertia scale must be a positive number; it is unchanged", this);
    return;
  }
  state_->inertiaScale = scale;
  state_->ApplyProperties(state_->world ? ToBt(state_->world->gravity) : btVector3(0, -9.81f, 0));
}

std::uint32_t Rigidbody::CollisionGroup() const { return state_->group; }

void Rigidbody::CollisionGroup(std::uint32_t group) {
  if (state_->group == group) return;
  state_->group = group;
  // Pairs already found were let through under the old group: they are looked for again.
  if (state_->world && state_->inWorld) state_->world->world.refreshBroadphaseProxy(state_->body.get());
}

Vec3 Rigidbody::Velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::Velocity(const Vec3& v) {
  if (Refuse(v, "velocity", this)) return;
  state_->body->setLinearVelocity(ToBt(v));
  // A sleeping body is not moved by the solver, so without waking it the new velocity would have
  // no effect.
  if (!state_->kinematic) state_->body->activate();
}

Vec3 Rigidbody::AngularVelocity() const { return RadiansToDegrees(state_->body->getAngularVelocity()); }

void Rigidbody::AngularVelocity(const Vec3& degreesPerSecond) {
  if (Refuse(degreesPerSecond, "angular velocity", this)) return;
  // Bullet works in radians: 180 degrees per second is stored as about 3.14.
  state_->body->setAngularVelocity(ToBt(glm::radians(degreesPerSecond)));
  if (!state_->kinematic) state_->body->activate();
}

// The continuous modes add to a sum that waits for the next step, while the other two change the
// velocity before the call returns. A kinematic body takes neither.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (Refuse(force, "force", this) || state_->kinematic) return;
  btRigidBody& rb = *state_->body;
  switch (mode) {
    case ForceMode::Force:
      state_->force += force;
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass now cancels the division by it in the step: 2 on a body of mass 5
      // adds a force of 10.
      state_->force += force * state_->mass;
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(ToBt(force));
      rb.activate();
      break;
    case ForceMode::VelocityChange:
      // The linear factor scales the change per axis, so an axis whose factor is 0 gains no speed.
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
      rb.activate();
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  if (Refuse(localForce, "force", this)) return;
  // Turned into world axes with the rotation at the time of the call; a summed force does not
  // follow the body if it is turned before the step.
  AddForce(Rotation() * localForce, mode);
}

// Splits a push at a point into a push through the centre of mass and a torque about it. The arm
// starts at the centre of mass, so a push exactly there gives no torque.
void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (Refuse(force, "force", this) || Refuse(worldPoint, "force position", this) || state_->kinematic) return;
  // About the body's centre of mass (which a body of one offset volume has at that volume's centre).
  const Vec3 arm = worldPoint - (Position() + Rotation() * FromBt(state_->offset.getOrigin()));
  // An arm of (1, 0, 0) and a force of (0, 10, 0) give a torque of (0, 0, 10).
  const Vec3 torque = glm::cross(arm, force);
  if (mode == ForceMode::Impulse) {
    // Bullet wants the point relative to the centre of mass, and applies both the linear and the
    // angular part itself.
    state_->body->applyImpulse(ToBt(force), ToBt(arm));
    state_->body->activate();
    return;
  }
  if (mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration) {
    // Mass-free modes scale by the mass so that the push matches their plain counterparts.
    AddForce(force, mode);
    // With mass 5, arm (1, 0, 0) and a velocity change of (0, 2, 0), the torque is 2 * 5 = 10
    // about z, the same as for an impulse of (0, 10, 0). The torque's own mass-free modes would
    // not do here: they read their argument in degrees and ignore the inertia.
    AddTorque(torque * state_->mass, mode == ForceMode::VelocityChange ? ForceMode::Impulse : ForceMode::Force);
    return;
  }
  state_->force += force;
  state_->torque += torque;
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (Refuse(torque, "torque", this) || state_->kinematic) return;
  btRigidBody& rb = *state_->body;
  switch (mode) {
    case ForceMode::Force:
      state_->torque += torque;
      break;
    case ForceMode::Acceleration: {
      // Degrees per second squared, whatever the body's inertia.
      const btMatrix3x3& inverse = rb.getInvInertiaTensorWorld();
      // Torque is inertia times angular acceleration, and Bullet keeps only the inverse of the
      // inertia, so it is inverted back. A determinant of 0 means there is no such inverse, as
      // with a body that cannot be turned about some axis; the call then adds nothing.
      if (inverse.determinant() != 0) state_->torque += FromBt(inverse.inverse() * ToBt(glm::radians(torque)));
      break;
    }
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(ToBt(torque));
      rb.activate();
      break;
    case ForceMode::VelocityChange:
      // The argument is in degrees per second, so 90 adds about 1.57 radians per second, scaled
      // per axis by the angular factor.
      rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(glm::radians(torque)) * rb.getAngularFactor());
      rb.activate();
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  if (Refuse(localTorque, "torque", this)) return;
  AddTorque(Rotation() * localTorque, mode);
}

Vec3 Rigidbody::PendingForce() const { return state_->force; }

bool Rigidbody::IsKinematic() const { return state_->kinematic; }

void Rigidbody::IsKinematic(bool kinematic) {
  if (state_->kinematic == kinematic) return;
  state_->kinematic = kinematic;
  // What was summed under the old mode is dropped, so it cannot push the body after the switch.
  state_->force = Vec3(0.0f);
  state_->torque = Vec3(0.0f);
  if (state_->world) {
    // Which pairs may meet depends on it: the body re-enters the simulation at the next step.
    state_->world->TakeOut(*state_);
  } else {
    // In no world there are no pairs to look at again, so refreshing the properties is enough.
    state_->ApplyProperties(btVector3(0, -9.81f, 0));
  }
}

bool Rigidbody::UseGravity() const { return state_->gravity; }

void Rigidbody::UseGravity(bool on) {
  state_->gravity = on;
  state_->ApplyProperties(state_->world ? ToBt(state_->world->gravity) : btVector3(0, -9.81f, 0));
}

void Rigidbody::FreezeRotation(bool x, bool y, bool z) {
  state_->freezeRotation = glm::bvec3(x, y, z);
  state_->ApplyProperties(state_->world ? ToBt(state_->world->gravity) : btVector3(0, -9.81f, 0));
  // Freezing keeps new spin away but leaves the spin the body already has, so that is cleared
  // here: (3, 4, 5) becomes (0, 4, 5) for x, and (0, 0, 5) when y is frozen as well.
  if (x) state_->body->setAngularVelocity(state_->body->getAngularVelocity() * btVector3(0, 1, 1));
  if (y) state_->body->setAngularVelocity(state_->body->getAngularVelocity() * btVector3(1, 0, 1));
  if (z) state_->body->setAngularVelocity(state_->body->getAngularVelocity() * btVector3(1, 1, 0));
}

glm::bvec3 Rigidbody::FrozenRotation() const { return state_->freezeRotation; }

void Rigidbody::FreezePosition(bool x, bool y, bool z) {
  state_->freezePosition = glm::bvec3(x, y, z);
  state_->ApplyProperties(state_->world ? ToBt(state_->world->gravity) : btVector3(0, -9.81f, 0));
  // The same for motion already under way along a frozen axis; the other components keep their
  // speed.
  if (x) state_->body->setLinearVelocity(state_->body->getLinearVelocity() * btVector3(0, 1, 1));
  if (y) state_->body->setLinearVelocity(state_->body->getLinearVelocity() * btVector3(1, 0, 1));
  if (z) state_->body->setLinearVelocity(state_->body->getLinearVelocity() * btVector3(1, 1, 0));
}

glm::bvec3 Rigidbody::FrozenPosition() const { return state_->freezePosition; }

float Rigidbody::LinearDamping() const { return state_->linearDamping; }

void Rigidbody::LinearDamping(float d) {
  if (!std::isfinite(d)) return;
  // Values outside 0..1 are clamped, so 3 becomes 1, whereas NaN and infinity are dropped without
  // a warning.
  state_->linearDamping = glm::clamp(d, 0.0f, 1.0f);
  // Bullet sets both dampings in one call, so the unchanged one has to be passed along.
  state_->body->setDamping(state_->linearDamping, state_->angularDamping);
}

float Rigidbody::AngularDamping() const { return state_->angularDamping; }

void Rigidbody::AngularDamping(float d) {
  if (!std::isfinite(d)) return;
  state_->angularDamping = glm::clamp(d, 0.0f, 1.0f);
  state_->body->setDamping(state_->linearDamping, state_->angularDamping);
}

// The object's placement is the body's after each step, and the newer one when game code set it.
Vec3 Rigidbody::Position() const { return gameObject() ? transform().Position() : Vec3(0.0f); }

// Without an object the answer is the identity rotation; Quat takes w first.
Quat Rigidbody::Rotation() const { return gameObject() ? transform().Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f); }

bool Rigidbody::IsSleeping() const { return state_->inWorld && !state_->body->isActive(); }

Vec2 Rigidbody::SleepThreshold() const {
  const btRigidBody& rb = *state_->body;
  // The thresholds live in the Bullet body alone, so they are read from there and the angular one
  // is turned into degrees.
  return Vec2(rb.getLinearSleepingThreshold(), glm::degrees(rb.getAngularSleepingThreshold()));
}

void Rigidbody::SleepThreshold(const Vec2& linearAndAngular) {
  if (!std::isfinite(linearAndAngular.x) || !std::isfinite(linearAndAngular.y) || linearAndAngular.x < 0.0f ||
      linearAndAngular.y < 0.0f) {
    Log::Warning("Rigidbody: sleep thresholds must be finite and at least 0; they are unchanged", this);
    return;
  }
  state_->body->setSleepingThresholds(linearAndAngular.x, glm::radians(linearAndAngular.y));
}

void Rigidbody::WakeUp() {
  // The argument forces the wake-up even where Bullet would otherwise keep the body's activation
  // state.
  if (!state_->kinematic) state_->body->activate(true);
}

// Tests the world pointer, not the inWorld flag that IsSleeping and CollisionGroup also look at,
// so the two need not agree.
bool Rigidbody::InWorld() const { return state_->world != nullptr; }

}  // namespace engine
