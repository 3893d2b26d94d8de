/*
 * Gathers the islands handed over one by one into shared lists and gives them to the solver in
 * batches. Begin has to come before the first island, and End after the last, since it solves
 * whatever is still waiting. A cursor over the sorted joints finds those of each island.
 */
#include "engine/physics/internal/IslandSolver.h"

namespace engine::physics_detail {

namespace {

// Gathered islands are solved once a group holds this many contacts and joints (Bullet's own batch
// size): few calls to the solver, and few enough rows that a group stays in the cache.
constexpr int kGroupSize = 128;

}  // namespace

// A static or kinematic body has a negative tag, so the joint then counts to its other body's
// island.
int IslandSolver::IslandOf(const btTypedConstraint& c) {
  const int a = c.getRigidBodyA().getIslandTag();
  return a >= 0 ? a : c.getRigidBodyB().getIslandTag();
}

void IslandSolver::Begin(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
                         btTypedConstraint** constraints, int count) {
  info_ = &info;
  solver_ = &solver;
  dispatcher_ = &dispatcher;
  constraints_ = constraints;
  count_ = count;
  next_ = 0;
}

void IslandSolver::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                 int numManifolds, int islandId) {
  int first = 0;
  int last = count_;
  if (islandId >= 0) {
    while (next_ < count_ && IslandOf(*constraints_[next_]) < islandId) ++next_;
    // With joints of islands 2, 2, 5 and a call for 5, first is 2 and last becomes 3.
    first = next_;
    while (next_ < count_ && IslandOf(*constraints_[next_]) == islandId) ++next_;
    last = next_;
  }
  for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
  for (int i = 0; i < numManifolds; ++i) {
    if (manifolds[i]->getNumContacts() > 0) manifolds_.push_back(manifolds[i]);
  }
  for (int i = first; i < last; ++i) joints_.push_back(constraints_[i]);
  // 128 entries still wait and 129 are solved; an island is never split between groups.
  if (manifolds_.size() + joints_.size() > kGroupSize) Solve();
}

void IslandSolver::Reserve(int bodies, int manifolds, int joints) {
  if (bodies_.capacity() < bodies) bodies_.reserve(bodies);
  if (manifolds_.capacity() < manifolds) manifolds_.reserve(manifolds);
  if (joints_.capacity() < joints) joints_.reserve(joints);
}

void IslandSolver::End() { Solve(); }

void IslandSolver::Solve() {
  if (bodies_.size() == 0) return;
  solver_->solveGroup(&bodies_[0], bodies_.size(), manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                      joints_.size() ? &joints_[0] : nullptr, joints_.size(), *info_, nullptr, dispatcher_);
  // Resizing to zero keeps the capacity for the next group.
  bodies_.resize(0);
  manifolds_.resize(0);
  joints_.resize(0);
}

}  // namespace engine::physics_detail
