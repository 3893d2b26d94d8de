#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's sequential impulse solver with working arrays that grow by doubling. Bullet sizes several
// of them to the exact count of the group at hand, so a fight whose largest island grows by a body or
// a contact every few steps paid a heap allocation each time; here they are made at least twice as
// large as the first group that outgrows them, and are kept.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
};

}  // namespace engine::physics_detail
