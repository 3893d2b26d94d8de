/*
 * Groups moving bodies that touch or are jointed into islands with Bullet's union-find, settles
 * sleep per island, and feeds the awake ones to the solver callback. Join must run first in a step
 * and leaves a running number in each moving body's island tag. Build then expects tags that hold
 * the island's root id and elements whose m_sz is an index into the world's object array, which
 * the base class's storeIslandActivationState provides in between. BuildAndProcess calls Build and
 * walks islands and manifolds side by side, both in rising island id.
 */
#include "engine/physics/internal/ContactIslands.h"

#include "engine/physics/internal/PhysicsAssert.h"

namespace engine::physics_detail {

// A static or kinematic side carries a negative tag, so the other side's tag names the island.
int ContactIslands::IslandOf(const btPersistentManifold& m) {
  const int a = m.getBody0()->getIslandTag();
  return a >= 0 ? a : m.getBody1()->getIslandTag();
}

namespace {

struct ManifoldBefore {
  bool operator()(const btPersistentManifold* a, const btPersistentManifold* b) const {
    return ContactIslands::IslandOf(*a) < ContactIslands::IslandOf(*b);
  }
};

}  // namespace

// Objects that are not rigid bodies, or that have no contact response, give false, so they wake
// nothing.
bool ContactIslands::MovingKinematic(const btCollisionObject& o) {
  if (!o.isKinematicObject() || !o.hasContactResponse()) return false;
  const btRigidBody* body = btRigidBody::upcast(&o);
  return body && (!body->getLinearVelocity().fuzzyZero() || !body->getAngularVelocity().fuzzyZero());
}

void ContactIslands::Join(btCollisionWorld& world, btDispatcher& dispatcher, btTypedConstraint* const* joints,
                          int count) {
  // Moving bodies are numbered; static and kinematic ones belong to no island.
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  // Counts moving bodies, not array slots: for objects static, moving, moving the tags given are 0
  // and 1, and the union-find gets two elements.
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  btUnionFind& find = getUnionFind();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    // Bullet answers false here for static, kinematic and no-response objects, so a trigger never
    // ties two bodies together.
    if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
      find.unite(a->getIslandTag(), b->getIslandTag());
      continue;
    }
    // A moving kinematic body joins no island, but wakes the one it touches.
    if (MovingKinematic(*a) && !b->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(b)->activate();
    if (MovingKinematic(*b) && !a->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(a)->activate();
  }
  for (int i = 0; i < count; ++i) {
    const btRigidBody& a = joints[i]->getRigidBodyA();
    const btRigidBody& b = joints[i]->getRigidBodyB();
    // A fixed or kinematic side has no element in the union-find, so its tag must not reach unite.
    if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
      find.unite(a.getIslandTag(), b.getIslandTag());
  }
}

void ContactIslands::Reserve(int bodies, int manifolds) {
  if (bodies_.capacity() < bodies) bodies_.reserve(bodies);
  if (manifolds_.capacity() < manifolds) manifolds_.reserve(manifolds);
}

void ContactIslands::Build(btDispatcher& dispatcher, btCollisionWorld& world) {
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  manifolds_.resize(0);
  btUnionFind& find = getUnionFind();
  // Sorting replaces each element's parent link with its root id and reorders the elements, so no
  // unite or find may follow until the next initUnionFind.
  find.sortIslands();
  const int count = find.getNumElements();
  // An island sleeps once every body in it wants to; a sleeping body in an island that does not
  // wakes with it.
  for (int start = 0, end = 0; start < count; start = end) {
    const int island = find.getElement(start).m_id;
    bool allSleeping = true;
    for (end = start; end < count && find.getElement(end).m_id == island; ++end) {
      const btCollisionObject* o = objects[find.getElement(end).m_sz];
      if (o->getIslandTag() != island) continue;
      const int state = o->getActivationState();
      if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) allSleeping = false;
    }
    for (int k = start; k < end; ++k) {
      btCollisionObject* o = objects[find.getElement(k).m_sz];
      PHYSICS_ASSERT(o->getIslandTag() == island, "a body is listed in the island it belongs to");
      if (o->getIslandTag() != island) continue;
      if (allSleeping) {
        o->setActivationState(ISLAND_SLEEPING);
      } else if (o->getActivationState() == ISLAND_SLEEPING) {
        // Counts as active for this step's solve, yet does not by itself hold the island awake in
        // the test above, as ACTIVE_TAG would.
        o->setActivationState(WANTS_DEACTIVATION);
        o->setDeactivationTime(btScalar(0));
      }
    }
  }
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (world.getDispatchInfo().m_deterministicOverlappingPairs && m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
    // A touching pair of moving bodies shares an island, and so sleeps or wakes as one.
    PHYSICS_ASSERT(m->getNumContacts() == 0 || !a->mergesSimulationIslands() || !b->mergesSimulationIslands() ||
                       (a->getIslandTag() == b->getIslandTag() && a->isActive() == b->isActive()),
                   "touching bodies share an island and its sleep");
    // Bullet's needsResponse refuses pairs without a moving body, so IslandOf gives a real island
    // for what is listed; the walk in BuildAndProcess would stall on a negative one.
    if (dispatcher.needsResponse(a, b)) manifolds_.push_back(m);
  }
}

void ContactIslands::BuildAndProcess(btDispatcher& dispatcher, btCollisionWorld& world, IslandCallback& callback) {
  Build(dispatcher, world);
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  btUnionFind& find = getUnionFind();
  const int count = find.getNumElements();
  const int manifolds = manifolds_.size();
  manifolds_.quickSort(ManifoldBefore());
  int firstManifold = 0;
  for (int start = 0, end = 0; start < count; start = end) {
    const int island = find.getElement(start).m_id;
    bool sleeping = true;
    bodies_.resize(0);
    for (end = start; end < count && find.getElement(end).m_id == island; ++end) {
      btCollisionObject* o = objects[find.getElement(end).m_sz];
      bodies_.push_back(o);
      if (o->isActive()) sleeping = false;
    }
    int lastManifold = firstManifold;
    // With islands 0, 2, 5 and manifolds of islands 0, 0, 5, island 2 finds no match at index 2
    // and gets a null list with count 0.
    if (firstManifold < manifolds && IslandOf(*manifolds_[firstManifold]) == island) {
      while (lastManifold < manifolds && IslandOf(*manifolds_[lastManifold]) == island) ++lastManifold;
    }
    if (!sleeping) {
      callback.processIsland(&bodies_[0], bodies_.size(),
                             lastManifold > firstManifold ? &manifolds_[firstManifold] : nullptr,
                             lastManifold - firstManifold, island);
    }
    // Advances past a sleeping island's manifolds too (a sleeper resting on a static object can
    // have some); otherwise later islands would find none of theirs.
    firstManifold = lastManifold;
  }
}

}  // namespace engine::physics_detail
