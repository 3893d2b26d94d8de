#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine {
class HingeJoint;
}

namespace engine::physics_detail {

struct BodyState;
struct WorldState;

// The simulation side of a HingeJoint: a six-axis constraint with five axes locked and one free.
struct JointState {
  explicit JointState(HingeJoint& owner) : owner(&owner) {}
  ~JointState();
  JointState(const JointState&) = delete;
  JointState& operator=(const JointState&) = delete;

  HingeJoint* owner;
  WorldState* world = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyState* own = nullptr;
  BodyState* connected = nullptr;
  bool needsBuild = true;
  bool settingsDirty = true;
  bool wantsConnected = false;  // a connected body was set; the joint lets go once it is gone
};

}  // namespace engine::physics_detail
