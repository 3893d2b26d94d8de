#include "engine/physics/internal/IslandSolver.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// Gathered islands are solved once a group holds this many contacts and joints (Bullet's own batch
// size): few calls to the solver, and few enough rows that a group stays in the cache.
constexpr int kGroupSize = 128;

}  // namespace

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
    first = next_;
    while (next_ < count_ && IslandOf(*constraints_[next_]) == islandId) ++next_;
    last = next_;
  }
  int passes = info_->m_numIterations;
  for (int i = first; i < last; ++i) passes = std::max(passes, constraints_[i]->getOverrideNumSolverIterations());
  auto it = std::find_if(groups_.begin(), groups_.end(), [passes](const Group& g) { return g.passes == passes; });
  if (it == groups_.end()) {
    groups_.emplace_back();
    it = groups_.end() - 1;
    it->passes = passes;
  }
  Group& g = *it;
  for (int i = 0; i < numBodies; ++i) g.bodies.push_back(bodies[i]);
  for (int i = 0; i < numManifolds; ++i) {
    if (manifolds[i]->getNumContacts() > 0) g.manifolds.push_back(manifolds[i]);
  }
  for (int i = first; i < last; ++i) g.constraints.push_back(constraints_[i]);
  if (g.manifolds.size() + g.constraints.size() > kGroupSize) Solve(g);
}

void IslandSolver::End() {
  for (Group& g : groups_) Solve(g);
}

void IslandSolver::Solve(Group& g) {
  if (g.bodies.size() == 0) return;
  solver_->solveGroup(&g.bodies[0], g.bodies.size(), g.manifolds.size() ? &g.manifolds[0] : nullptr, g.manifolds.size(),
                      g.constraints.size() ? &g.constraints[0] : nullptr, g.constraints.size(), *info_, nullptr,
                      dispatcher_);
  g.bodies.resize(0);
  g.manifolds.resize(0);
  g.constraints.resize(0);
}

}  // namespace engine::physics_detail
