#include "engine/physics/internal/BodyState.h"

#include "engine/physics/internal/Records.h"
#include "engine/physics/internal/WorldState.h"

namespace engine::physics_detail {

BodyState::BodyState(Rigidbody& o) : owner(&o) {
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &emptyShape, btVector3(0.1f, 0.1f, 0.1f));
  body = std::make_unique<btRigidBody>(info);
  body->setUserIndex(kBodyRecord);
  body->setUserPointer(this);
  body->setDamping(linearDamping, angularDamping);
}

BodyState::~BodyState() {
  if (world) world->Unregister(*this);
}

void BodyState::ApplyProperties(const btVector3& worldGravity) {
  btRigidBody& rb = *body;
  int flags = rb.getCollisionFlags();
  if (kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    flags &= ~btCollisionObject::CF_STATIC_OBJECT;  // zero mass marks it static; it is not
    rb.setCollisionFlags(flags);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = rb.getCollisionShape();
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
      shape->calculateLocalInertia(mass, inertia);
    } else {
      // A body without a volume turns like a ball of half a metre.
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    }
    inertia *= inertiaScale;
    rb.setMassProps(mass, inertia);
    appliedMass = mass;
    appliedInertia = inertia;
    // No gyroscopic torque acts on a body that turns alike about every axis (a ball, a body without
    // a volume), nor about the one axis a body may still turn about when the others are frozen;
    // Bullet would work out a zero (or a turn the freeze then takes away) for it every step.
    const bool roundInertia = inertia.x() == inertia.y() && inertia.y() == inertia.z();
    const int freeAxes = !freezeRotation.x + !freezeRotation.y + !freezeRotation.z;
    const bool gyroscopic = !roundInertia && freeAxes > 1;
    rb.setFlags(gyroscopic ? rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                           : rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  if (gravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(worldGravity);
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  rb.setLinearFactor(btVector3(freezePosition.x ? 0 : 1, freezePosition.y ? 0 : 1, freezePosition.z ? 0 : 1));
  rb.setAngularFactor(btVector3(freezeRotation.x ? 0 : 1, freezeRotation.y ? 0 : 1, freezeRotation.z ? 0 : 1));
  rb.setDamping(linearDamping, angularDamping);
  rb.updateInertiaTensor();
}

}  // namespace engine::physics_detail
