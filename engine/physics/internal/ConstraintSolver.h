#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's sequential impulse solver with working arrays sized ahead. Bullet sizes several of them to
// the exact count of the group at hand, so a fight whose largest island grows by a body or a contact
// every few steps paid a heap allocation each time. Here the world reserves them each step from its
// own counts (Reserve): a solver body for every body, rows for every enabled joint, and contact rows
// for an allowance of points per awake body (up to one per pooled manifold). A group that still
// outgrows them makes them twice as large, and they are kept.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
 public:
  // `manifoldPool`: the manifolds the dispatcher holds without a heap allocation.
  void Reserve(int bodies, int awakeBodies, int manifoldPool, int joints);

  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

 private:
  void ReserveRows(int points, int jointRows, int joints);
};

}  // namespace engine::physics_detail
