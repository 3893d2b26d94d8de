#include "engine/physics/internal/ConstraintSolver.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// A manifold holds up to four points; a joint makes up to six rows.
constexpr int kPointsPerManifold = 4;
constexpr int kRowsPerJoint = 6;
// Each point may make two friction rows and three rolling ones.
constexpr int kFrictionPerPoint = 2;
constexpr int kRollingPerPoint = 3;

template <class Array>
void Grow(Array& a, int needed) {
  if (a.capacity() < needed) a.reserve(std::max(needed, a.capacity() * 2));
}

}  // namespace

btScalar ConstraintSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                      btDispatcher* dispatcher) {
  const int points = numManifolds * kPointsPerManifold;
  const int rows = numConstraints * kRowsPerJoint;
  // Bodies met only through a contact or a joint get a solver body too.
  Grow(m_tmpSolverBodyPool, numBodies + 2 * (numManifolds + numConstraints) + 1);
  Grow(m_tmpSolverContactConstraintPool, points);
  Grow(m_orderTmpConstraintPool, points);
  Grow(m_tmpSolverContactFrictionConstraintPool, points * kFrictionPerPoint);
  Grow(m_orderFrictionConstraintPool, points * kFrictionPerPoint);
  Grow(m_tmpSolverContactRollingFrictionConstraintPool, points * kRollingPerPoint);
  Grow(m_tmpSolverNonContactConstraintPool, rows);
  Grow(m_orderNonContactConstraintPool, rows);
  Grow(m_tmpConstraintSizesPool, numConstraints);
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                         numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace engine::physics_detail
