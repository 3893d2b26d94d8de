#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

// Bullet's islands, joined by touch rather than by nearness, and a heap that sleeps part by part.
//
// The stock manager joins every two bodies whose boxes overlap, and an island sleeps only once its
// very last body is still: a heap of ragdolls stays awake as long as one light arm trembles in it.
// Here two bodies share an island only while they touch (their manifold holds a point) or a joint
// links them, and only while both are awake or both are at rest (want to sleep, or sleep). A body at
// rest beside moving ones is held: it sleeps, and for that step's solve it is fixed (SimulationWorld
// takes its mass away), so that the moving ones rest on it, push off it and hang from it as from the
// track, while it is not pushed at all. It wakes, with every body jointed to it, when
// - an awake body strikes it: their contact points are about to move against each other (with this
//   step's forces) faster than its own linear sleeping threshold. The blow is passed on: the struck
//   body moves off with the striker's speed shared over both masses, and wakes the bodies at rest it
//   touches that this is too fast for, and so on;
// - an awake body jointed to it pulls: the joint's anchor moves against it faster than that
//   threshold, or the two anchors have drifted 2 cm apart;
// - anything wakes it from outside (a force, a velocity or a placement set on it, a moving kinematic
//   body touching it).
// A body at rest lying on a moving one (their contact's normal within 45 degrees of up) stays awake
// with it, so that nothing is left hanging where its support moved away; it does not keep others
// awake in turn.
//
// The islands are built and handed to the solver here too (BuildAndProcess, what Bullet's
// buildAndProcessIslands does), on lists of its own that are sized ahead (Reserve) instead of growing
// while a crowd's contacts climb.
class ContactIslands : public btSimulationIslandManager {
 public:
  // Numbers the moving bodies and joins the step's islands by touch and by `joints` (the enabled
  // ones count), waking what must wake. `up` is against gravity (zero: none); `dt` the step.
  void Join(btCollisionWorld& world, btDispatcher& dispatcher, btTypedConstraint* const* joints, int count,
            const btVector3& up, btScalar dt);
  // After the world has stored the islands in the bodies: the held bodies leave theirs and sleep.
  void Hold();
  // The bodies held this step (sleeping, fixed for their awake neighbours).
  const btAlignedObjectArray<btRigidBody*>& Held() const { return held_; }

  // Room for `bodies` moving bodies and `manifolds` manifolds.
  void Reserve(int bodies, int manifolds);
  // Puts islands whose bodies all want to sleep to sleep, wakes the rest, and hands every awake
  // island, with its manifolds, to `callback` in rising island order.
  void BuildAndProcess(btDispatcher& dispatcher, btCollisionWorld& world, IslandCallback& callback);

  static int IslandOf(const btPersistentManifold& m);

 private:
  enum Mode : std::uint8_t { kMoving, kResting, kKept };

  void Build(btDispatcher& dispatcher, btCollisionWorld& world);
  Mode ModeOf(const btCollisionObject& o) const { return static_cast<Mode>(modes_[o.getIslandTag()]); }
  bool Awake(const btCollisionObject& o) const { return ModeOf(o) != kResting; }
  void Wake(btCollisionObject& o);
  // Whether `m` touches an awake body and one at rest, and which is which.
  bool Across(const btPersistentManifold& m, const btCollisionObject*& awake, btCollisionObject*& resting) const;
  void Join(const btCollisionObject& a, const btCollisionObject& b);

  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btRigidBody*> held_;
  btAlignedObjectArray<btCollisionObject*> woken_;
  std::vector<std::uint8_t> modes_;  // by island index: Mode
  std::vector<std::uint8_t> fresh_;  // by island index: woken since the last step
  std::vector<std::uint8_t> isHeld_;
  std::vector<btScalar> blow_;     // by island index: the speed a struck body moves off with
  std::vector<btScalar> carried_;  // by island index: the mass it moves off with
};

}  // namespace engine::physics_detail
