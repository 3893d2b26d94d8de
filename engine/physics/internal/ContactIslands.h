#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's islands, joined by touch rather than by nearness. The stock manager joins every two bodies
// whose boxes overlap, so a field of ragdolls lying side by side is one island that sleeps only once
// its very last limb is still, and is solved as one. Here two bodies share an island only while they
// touch (their contact manifold holds a point) or a joint links them (added by the world); a body
// that comes to touch a sleeping one wakes its island in the same step, as before.
class ContactIslands : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

}  // namespace engine::physics_detail
