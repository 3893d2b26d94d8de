#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's islands, joined by touch rather than by nearness. The stock manager joins every two bodies
// whose boxes overlap, so a field of ragdolls lying side by side is one island that sleeps only once
// its very last limb is still, and is solved as one. Here two bodies share an island only while they
// touch (their contact manifold holds a point) or a joint links them (added by the world); a body
// that comes to touch a sleeping one wakes its island in the same step, as before.
//
// The islands are built and handed to the solver here too (BuildAndProcess, what Bullet's
// buildAndProcessIslands does), on lists of its own that are sized ahead (Reserve) instead of growing
// while a crowd's contacts climb.
class ContactIslands : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;

  // Room for `bodies` moving bodies and `manifolds` manifolds.
  void Reserve(int bodies, int manifolds);
  // Puts islands whose bodies all want to sleep to sleep, wakes the rest, and hands every awake
  // island, with its manifolds, to `callback` in rising island order.
  void BuildAndProcess(btDispatcher& dispatcher, btCollisionWorld& world, IslandCallback& callback);

  static int IslandOf(const btPersistentManifold& m);

 private:
  void Build(btDispatcher& dispatcher, btCollisionWorld& world);

  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btCollisionObject*> bodies_;
};

}  // namespace engine::physics_detail
