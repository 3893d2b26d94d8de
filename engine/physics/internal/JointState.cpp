#include "engine/physics/internal/JointState.h"

#include "engine/physics/HingeJoint.h"
#include "engine/physics/SwingTwistJoint.h"
#include "engine/physics/internal/WorldState.h"

namespace engine::physics_detail {

JointState::JointState(HingeJoint& owner) : hinge(&owner) {}

JointState::JointState(SwingTwistJoint& owner) : swing(&owner) {}

Component& JointState::Owner() const {
  if (hinge) return *hinge;
  return *swing;
}

JointState::~JointState() {
  if (world) world->Unregister(*this);
}

}  // namespace engine::physics_detail
