#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace engine::physics_detail {

struct ColliderState;
struct WorldState;

// The simulation side of a Rigidbody. The simulated body exists from the component's construction,
// so velocities and settings can be read and written before it enters the world.
struct BodyState {
  explicit BodyState(Rigidbody& owner);
  ~BodyState();
  BodyState(const BodyState&) = delete;
  BodyState& operator=(const BodyState&) = delete;

  // Mass and inertia from the current shape, kinematic flag, gravity, freezes and damping.
  void ApplyProperties(const btVector3& worldGravity);
  bool IsDynamic() const { return !kinematic; }

  Rigidbody* owner;
  WorldState* world = nullptr;  // set while registered
  btEmptyShape emptyShape;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderState*> colliders;  // solid colliders that make its shape, by arrival
  // Where the simulated body sits in its object's space. A body of one volume on its own object is
  // that volume, centred where the volume is centred (so its mass is there too); otherwise it sits at
  // the object's origin.
  btTransform offset = btTransform::getIdentity();

  // The simulated placement for an object placement, and back.
  btTransform FromObject(const btTransform& object) const { return object * offset; }
  btTransform ToObject(const btTransform& simulated) const { return simulated * offset.inverse(); }

  Vec3 force{0.0f};
  Vec3 torque{0.0f};
  float mass = 1.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float inertiaScale = 1.0f;
  bool kinematic = false;
  bool gravity = true;
  glm::bvec3 freezeRotation{false};
  glm::bvec3 freezePosition{false};

  // The mass and inertia last given to the simulated body: a step never changes them (asserted in
  // debug builds).
  btScalar appliedMass = 0;
  btVector3 appliedInertia{0, 0, 0};

  bool inWorld = false;
  bool needsRebuild = false;
  std::uint64_t stamp = 0;  // placement stamp of the object when the body last matched it
  int layer = 0;
  int depth = 0;
  std::uint32_t group = 0;  // bodies of one non-zero group never meet

  // Resting in place (SimulationWorld::updateActivationState): where the body began to rest, for how
  // long it has stayed there (negative: not resting), and Bullet's sleeping clock as last seen.
  btTransform restPlacement = btTransform::getIdentity();
  btScalar restTime = -1;
  btScalar seenDeactivationTime = 0;
};

}  // namespace engine::physics_detail
