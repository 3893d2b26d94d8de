#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Solves the awake islands of a step as Bullet's stock callback does (small islands gathered into
// groups of about 128 contacts and joints, each group one call to the solver), with the manifolds that
// hold no point left out: they hold nothing to solve, and with islands joined by touch
// (ContactIslands) their two bodies may lie in different islands, where the solver would move a body
// of one island inside the other's group too.
//
// Pass counts need no grouping: Bullet's solver runs a group for the largest pass count of its joints,
// but solves contact rows only in the first m_numIterations passes and each joint's rows only in its
// own count, so a corpse beside the hero's weapon hinge gets its own 8 joint passes and 4 contact
// passes either way.
class IslandSolver : public btSimulationIslandManager::IslandCallback {
 public:
  // `constraints` holds the step's enabled joints, ordered by island (see IslandOf).
  void Begin(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
             btTypedConstraint** constraints, int count);
  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override;
  // Room for a group of every body, manifold and joint given.
  void Reserve(int bodies, int manifolds, int joints);
  // Solves what is still gathered.
  void End();

  static int IslandOf(const btTypedConstraint& c);

 private:
  void Solve();

  btContactSolverInfo* info_ = nullptr;
  btConstraintSolver* solver_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btTypedConstraint** constraints_ = nullptr;
  int count_ = 0;
  int next_ = 0;  // the first joint not yet handed out (islands arrive in rising order)
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> joints_;
};

}  // namespace engine::physics_detail
