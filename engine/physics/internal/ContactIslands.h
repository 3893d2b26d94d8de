#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Bullet's islands, joined by touch rather than by nearness.
//
// The stock manager joins every two bodies whose boxes overlap. Here two moving bodies share an
// island only while they touch (their manifold holds a point) or an enabled joint links them, so a
// body that merely comes near a sleeping one does not wake it. An island is the unit of sleep: it
// sleeps once every body in it wants to (SimulationWorld decides who is at rest), and it wakes as a
// whole as soon as one of its bodies is awake: one woken from outside (a push, a velocity, a placement
// set on it), one that came to touch it while awake, or one jointed to it. A moving kinematic body
// joins no island but wakes every island it touches. A sleeping body keeps its full mass: whatever
// pushes it wakes it and moves it as the solver says.
//
// The islands are built and handed to the solver here too (BuildAndProcess, what Bullet's
// buildAndProcessIslands does), on lists of its own that are sized ahead (Reserve) instead of growing
// while a crowd's contacts climb.
class ContactIslands : public btSimulationIslandManager {
 public:
  // Numbers the moving bodies and joins the step's islands by touch and by `joints` (the enabled
  // ones count).
  void Join(btCollisionWorld& world, btDispatcher& dispatcher, btTypedConstraint* const* joints, int count);

  // Room for `bodies` moving bodies and `manifolds` manifolds.
  void Reserve(int bodies, int manifolds);
  // Puts islands whose bodies all want to sleep to sleep, wakes the rest, and hands every awake
  // island, with its manifolds, to `callback` in rising island order.
  void BuildAndProcess(btDispatcher& dispatcher, btCollisionWorld& world, IslandCallback& callback);

  static int IslandOf(const btPersistentManifold& m);
  // Whether a kinematic body moved into this step (it wakes what it touches); a still one does not.
  static bool MovingKinematic(const btCollisionObject& o);

 private:
  void Build(btDispatcher& dispatcher, btCollisionWorld& world);

  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btCollisionObject*> bodies_;
};

}  // namespace engine::physics_detail
