#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine {
class Joint;
class HingeJoint;
class SwingTwistJoint;
}  // namespace engine

namespace engine::physics_detail {

struct BodyState;
class SwingTwistConstraint;
struct WorldState;

// The simulation side of a joint component.
//
// A HingeJoint that only holds its axis (no limits, motor or spring) is a plain hinge constraint, the
// cheapest kind to solve; one that uses any of them is a six-axis constraint with five axes locked and
// the sixth limited, driven or sprung. A SwingTwistJoint is a ball socket with a swing cone and a
// twist range of its own (SwingTwistConstraint).
struct JointState {
  explicit JointState(Joint& owner) : owner(&owner) {}
  ~JointState();
  JointState(const JointState&) = delete;
  JointState& operator=(const JointState&) = delete;

  Joint* owner;
  HingeJoint* hinge = nullptr;       // the owner, when it is a hinge
  SwingTwistJoint* swing = nullptr;  // the owner, when it is a swing-and-twist joint
  WorldState* world = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  btGeneric6DofSpring2Constraint* sixAxis = nullptr;  // the constraint, when it is of that kind
  btHingeConstraint* plain = nullptr;                 // the constraint, when it is of that kind
  SwingTwistConstraint* swingTwist = nullptr;         // the constraint, when it is of that kind
  // The joint's frames in the other body (or the world) and in the own body, first axis along the
  // hinge; kept when the joint is built again as the other kind so that its zero angle stays.
  btTransform frameOther = btTransform::getIdentity();
  btTransform frameOwn = btTransform::getIdentity();
  bool keepFrames = false;
  BodyState* own = nullptr;
  BodyState* connected = nullptr;
  bool needsBuild = true;
  bool settingsDirty = true;
  bool wantsConnected = false;  // a connected body was set; the joint lets go once it is gone
};

}  // namespace engine::physics_detail
