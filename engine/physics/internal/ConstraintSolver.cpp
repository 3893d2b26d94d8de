#include "engine/physics/internal/ConstraintSolver.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// A joint makes up to six rows.
constexpr int kRowsPerJoint = 6;
// Contact points an awake body may hold before the rows grow: a crowd of standing capsules packed
// shoulder to shoulder holds about six (each point counted once, shared by its two bodies), a heap of
// limbs fewer than two.
constexpr int kPointsPerAwakeBody = 8;

template <class Array>
void Grow(Array& a, int needed) {
  if (a.capacity() < needed) a.reserve(std::max(needed, a.capacity() * 2));
}

}  // namespace

void ConstraintSolver::Reserve(int bodies, int awakeBodies, int manifoldPool, int joints) {
  // Bodies met only through a contact or a joint get a solver body too, and one stands for all fixed.
  Grow(m_tmpSolverBodyPool, bodies + 1);
  ReserveRows(std::min(awakeBodies * kPointsPerAwakeBody, std::max(manifoldPool, 0)), joints * kRowsPerJoint, joints);
}

void ConstraintSolver::ReserveRows(int points, int jointRows, int joints) {
  // One contact row and one friction row per point: the solver's default of one friction direction;
  // no body of the engine's has rolling friction, whose rows Bullet would add as it needs them.
  Grow(m_tmpSolverContactConstraintPool, points);
  Grow(m_orderTmpConstraintPool, points);
  Grow(m_tmpSolverContactFrictionConstraintPool, points);
  Grow(m_orderFrictionConstraintPool, points);
  Grow(m_tmpSolverNonContactConstraintPool, jointRows);
  Grow(m_orderNonContactConstraintPool, jointRows);
  Grow(m_tmpConstraintSizesPool, joints);
}

btScalar ConstraintSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                      int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                      btDispatcher* dispatcher) {
  int points = 0;
  for (int i = 0; i < numManifolds; ++i) points += manifolds[i]->getNumContacts();
  Grow(m_tmpSolverBodyPool, numBodies + 1);
  ReserveRows(points, numConstraints * kRowsPerJoint, numConstraints);
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                         numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace engine::physics_detail
