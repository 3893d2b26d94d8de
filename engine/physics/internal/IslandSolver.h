#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine::physics_detail {

// Solves the awake islands of a step, each with the passes its own contacts and joints need. Bullet's
// stock callback gathers small islands into one group, and a group is solved with the largest pass
// count of any joint in it: every contact of every corpse got the ten passes of the hero's weapon
// hinge. Here islands are gathered only with islands that need the same count. Manifolds without a
// point are left out (they hold nothing to solve, and with islands joined by touch their two bodies
// may lie in different islands).
class IslandSolver : public btSimulationIslandManager::IslandCallback {
 public:
  // `constraints` holds the step's enabled joints, ordered by island (see IslandOf).
  void Begin(btContactSolverInfo& info, btConstraintSolver& solver, btDispatcher& dispatcher,
             btTypedConstraint** constraints, int count);
  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override;
  // Solves what is still gathered.
  void End();

  static int IslandOf(const btTypedConstraint& c);

 private:
  struct Group {
    int passes = 0;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
    btAlignedObjectArray<btTypedConstraint*> constraints;
  };
  void Solve(Group& g);

  btContactSolverInfo* info_ = nullptr;
  btConstraintSolver* solver_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btTypedConstraint** constraints_ = nullptr;
  int count_ = 0;
  int next_ = 0;  // the first joint not yet handed out (islands arrive in rising order)
  std::vector<Group> groups_;
};

}  // namespace engine::physics_detail
