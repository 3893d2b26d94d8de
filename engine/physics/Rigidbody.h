#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

namespace engine {

namespace physics_detail {
struct BodyState;
}

class PhysicsWorld;

// A simulated body on its object. The colliders of the object and of its descendants that have no
// body of their own give it its shape. Setting the object's placement moves the body; after each
// physics step the object shows the body's placement. A body on a child object (a ragdoll part)
// moves independently of its parent's body.
//
// Units: metres, seconds, kilograms; angular velocity in degrees per second about world axes.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const;
  void Mass(float mass);  // must be positive and finite; other values are refused with a warning

  Vec3 Velocity() const;
  void Velocity(const Vec3& v);
  Vec3 AngularVelocity() const;
  void AngularVelocity(const Vec3& degreesPerSecond);

  // Force and Acceleration add to a sum that acts over the next physics step (the velocity changes
  // by sum x step / mass); Impulse and VelocityChange act at once.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // The same, with the force given in the body's own axes (turning as the body turns).
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  // A force applied at a world point, which also turns the body.
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  // The continuous forces summed since the last step, in world axes.
  Vec3 PendingForce() const;

  // A kinematic body is moved only by its object's placement; forces and gravity do not act on it.
  bool IsKinematic() const;
  void IsKinematic(bool kinematic);
  bool UseGravity() const;
  void UseGravity(bool on);

  // Freezing an axis keeps the body from turning about (or moving along) that world axis.
  void FreezeRotation(bool x, bool y, bool z);
  glm::bvec3 FrozenRotation() const;
  void FreezePosition(bool x, bool y, bool z);
  glm::bvec3 FrozenPosition() const;

  // How much harder the body is to turn than its volumes make it (1: as they make it), a positive,
  // finite number. The light limbs of a ragdoll, struck hard through a joint, would otherwise spin
  // further in one step than the joint can follow.
  float InertiaScale() const;
  void InertiaScale(float scale);

  // Velocity lost per second, as a fraction in [0, 1].
  float LinearDamping() const;
  void LinearDamping(float d);
  float AngularDamping() const;
  void AngularDamping(float d);

  // The body's placement: the object's world placement.
  Vec3 Position() const;
  Quat Rotation() const;

  // Bodies that share a non-zero group never touch each other (the limbs of one ragdoll and the body
  // that carried them); 0, the default, is no group.
  std::uint32_t CollisionGroup() const;
  void CollisionGroup(std::uint32_t group);

  bool IsSleeping() const;
  // A body sleeps once it has moved slower than both for two seconds, or has stayed within a
  // centimetre and three degrees of one place for half a second, however it trembles there (with
  // everything it touches or is joined to): metres per second, degrees per second. Light, jointed
  // bodies (a ragdoll's limbs) tremble a little where they rest and need more than the default
  // 0.8 m/s and 57 degrees/s. A body fallen 50 m below every still volume sleeps where it is.
  Vec2 SleepThreshold() const;
  void SleepThreshold(const Vec2& linearAndAngular);
  void WakeUp();
  // Whether the body takes part in the simulation (its component is enabled and its object active).
  bool InWorld() const;

  const char* TypeName() const override { return "Rigidbody"; }

  void OnEnable() override;
  void OnDisable() override;

  physics_detail::BodyState& State() const { return *state_; }

 private:
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace engine
