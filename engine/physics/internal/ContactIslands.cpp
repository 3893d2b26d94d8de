#include "engine/physics/internal/ContactIslands.h"

#include "engine/physics/internal/Records.h"
#include "engine/physics/internal/SwingTwistConstraint.h"

namespace engine::physics_detail {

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

// Two anchors of one joint further apart than this pull the sleeping side awake.
constexpr btScalar kPullGap = btScalar(0.02);
// A body lies on another when their contact's normal is within 45 degrees of up.
constexpr btScalar kLyingCosine = btScalar(0.7071);

bool Dynamic(const btCollisionObject& o) { return !o.isStaticOrKinematicObject(); }

// Where a joint holds each of its bodies, in that body's own frame; false for a kind without one.
bool Anchors(const btTypedConstraint& c, btVector3& inA, btVector3& inB) {
  switch (c.getConstraintType()) {
    case SwingTwistConstraint::kType: {
      const auto& s = static_cast<const SwingTwistConstraint&>(c);
      inA = s.FrameA().getOrigin();
      inB = s.FrameB().getOrigin();
      return true;
    }
    case D6_SPRING_2_CONSTRAINT_TYPE: {
      const auto& d = static_cast<const btGeneric6DofSpring2Constraint&>(c);
      inA = d.getFrameOffsetA().getOrigin();
      inB = d.getFrameOffsetB().getOrigin();
      return true;
    }
    case HINGE_CONSTRAINT_TYPE: {
      const auto& h = static_cast<const btHingeConstraint&>(c);
      inA = h.getAFrame().getOrigin();
      inB = h.getBFrame().getOrigin();
      return true;
    }
    case POINT2POINT_CONSTRAINT_TYPE: {
      const auto& p = static_cast<const btPoint2PointConstraint&>(c);
      inA = p.getPivotInA();
      inB = p.getPivotInB();
      return true;
    }
    default:
      return false;
  }
}

btVector3 VelocityAt(const btRigidBody& body, const btVector3& world) {
  return body.getVelocityInLocalPoint(world - body.getCenterOfMassPosition());
}

// The velocity of `body` at `world` once this step's forces (gravity, pushes) have acted on it.
btVector3 ComingVelocityAt(const btRigidBody& body, const btVector3& world, btScalar dt) {
  const btVector3 linear = body.getLinearVelocity() + body.getTotalForce() * (body.getInvMass() * dt);
  const btVector3 angular = body.getAngularVelocity() + body.getInvInertiaTensorWorld() * body.getTotalTorque() * dt;
  return linear + angular.cross(world - body.getCenterOfMassPosition());
}

// How fast the contact points of `m` are about to move against each other.
btScalar StrikeSpeed(const btPersistentManifold& m, btScalar dt) {
  const btRigidBody* a = btRigidBody::upcast(m.getBody0());
  const btRigidBody* b = btRigidBody::upcast(m.getBody1());
  if (!a || !b) return 0;
  btScalar fastest = 0;
  for (int i = 0; i < m.getNumContacts(); ++i) {
    const btManifoldPoint& p = m.getContactPoint(i);
    const btVector3 v =
        ComingVelocityAt(*a, p.getPositionWorldOnA(), dt) - ComingVelocityAt(*b, p.getPositionWorldOnB(), dt);
    fastest = btMax(fastest, v.length2());
  }
  return btSqrt(fastest);
}

btScalar MassOf(const btCollisionObject& o) {
  const btRigidBody* body = btRigidBody::upcast(&o);
  return body && body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
}

// Whether the joint's `mover` pulls its other body: the anchors move against each other faster than
// `speed`, or have drifted apart.
bool Pulls(const btTypedConstraint& c, btScalar speed) {
  const btRigidBody& a = c.getRigidBodyA();
  const btRigidBody& b = c.getRigidBodyB();
  btVector3 inA, inB;
  if (!Anchors(c, inA, inB)) return (a.getLinearVelocity() - b.getLinearVelocity()).length2() > speed * speed;
  const btVector3 atA = a.getWorldTransform() * inA;
  const btVector3 atB = b.getWorldTransform() * inB;
  if (atA.distance2(atB) > kPullGap * kPullGap) return true;
  return (VelocityAt(a, atA) - VelocityAt(b, atB)).length2() > speed * speed;
}

}  // namespace

void ContactIslands::Join(btCollisionWorld& world, btDispatcher& dispatcher, btTypedConstraint* const* joints,
                          int count, const btVector3& up, btScalar dt) {
  // Moving bodies are numbered; static and kinematic ones belong to no island.
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  const int manifolds = dispatcher.getNumManifolds();
  // A moving kinematic body joins no island, but wakes what it meets.
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* a = const_cast<btCollisionObject*>(m->getBody0());
    auto* b = const_cast<btCollisionObject*>(m->getBody1());
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) b->activate();
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) a->activate();
  }
  // Who is at rest. Only the engine's own bodies (those whose mass can be given back) are ever held.
  modes_.assign(static_cast<size_t>(index), kMoving);
  fresh_.assign(static_cast<size_t>(index), 0);
  isHeld_.assign(static_cast<size_t>(index), 0);
  blow_.assign(static_cast<size_t>(index), 0);
  carried_.assign(static_cast<size_t>(index), 0);
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    if (o->isStaticOrKinematicObject()) continue;
    const int state = o->getActivationState();
    const size_t k = static_cast<size_t>(o->getIslandTag());
    if ((state == WANTS_DEACTIVATION || state == ISLAND_SLEEPING) && BodyOf(o)) {
      modes_[k] = kResting;
    }
    // Bullet's clock reads zero only after a wake from outside since the last step.
    if (state == ACTIVE_TAG && o->getDeactivationTime() == btScalar(0)) fresh_[k] = 1;
  }
  // Struck bodies wake, and pass the blow on: a struck body moves off with the striker's speed shared
  // over both their masses, and wakes in turn the bodies at rest it touches that this is too fast for.
  woken_.resize(0);
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* awake = nullptr;
    btCollisionObject* resting = nullptr;
    if (!Across(*m, awake, resting)) continue;
    const btScalar speed = StrikeSpeed(*m, dt);
    if (speed <= btRigidBody::upcast(resting)->getLinearSleepingThreshold()) continue;
    const size_t k = static_cast<size_t>(resting->getIslandTag());
    const btScalar carried = MassOf(*awake) + MassOf(*resting);
    const btScalar passed = carried > 0 ? speed * MassOf(*awake) / carried : 0;
    if (passed > blow_[k]) {
      blow_[k] = passed;
      carried_[k] = carried;
    }
    woken_.push_back(resting);
  }
  for (int i = 0; i < woken_.size(); ++i) Wake(*woken_[i]);
  for (bool changed = woken_.size() > 0; changed;) {
    changed = false;
    for (int i = 0; i < manifolds; ++i) {
      const btCollisionObject* struck = nullptr;
      btCollisionObject* resting = nullptr;
      if (!Across(*dispatcher.getManifoldByIndexInternal(i), struck, resting)) continue;
      const size_t from = static_cast<size_t>(struck->getIslandTag());
      if (blow_[from] <= 0) continue;
      const btScalar carried = carried_[from] + MassOf(*resting);
      const btScalar passed = blow_[from] * carried_[from] / carried;
      if (passed <= btRigidBody::upcast(resting)->getLinearSleepingThreshold()) continue;
      Wake(*resting);
      blow_[static_cast<size_t>(resting->getIslandTag())] = passed;
      carried_[static_cast<size_t>(resting->getIslandTag())] = carried;
      changed = true;
    }
  }
  // Pulled bodies wake, and whatever woke wakes its jointed bodies too, so that a ragdoll woken at one
  // limb is not pinned by the others.
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < count; ++i) {
      btRigidBody& a = joints[i]->getRigidBodyA();
      btRigidBody& b = joints[i]->getRigidBodyB();
      if (!Dynamic(a) || !Dynamic(b) || Awake(a) == Awake(b)) continue;
      btRigidBody& mover = Awake(a) ? a : b;
      btRigidBody& resting = Awake(a) ? b : a;
      if (fresh_[static_cast<size_t>(mover.getIslandTag())] ||
          Pulls(*joints[i], resting.getLinearSleepingThreshold())) {
        Wake(resting);
        changed = true;
      }
    }
  }
  // A body at rest lying on a moving one stays awake with it.
  if (!up.isZero()) {
    for (int i = 0; i < manifolds; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      if (m->getNumContacts() == 0 || !Dynamic(*a) || !Dynamic(*b)) continue;
      // The normal points from the second body to the first.
      const btScalar rise = m->getContactPoint(0).m_normalWorldOnB.dot(up);
      btCollisionObject* upper = nullptr;
      if (ModeOf(*a) == kResting && ModeOf(*b) == kMoving && rise > kLyingCosine)
        upper = const_cast<btCollisionObject*>(a);
      if (ModeOf(*b) == kResting && ModeOf(*a) == kMoving && -rise > kLyingCosine)
        upper = const_cast<btCollisionObject*>(b);
      if (!upper) continue;
      modes_[static_cast<size_t>(upper->getIslandTag())] = kKept;
      // Awake without a wake: its rest goes on where it was.
      if (upper->getActivationState() == ISLAND_SLEEPING) upper->setActivationState(WANTS_DEACTIVATION);
    }
  }
  // Islands: touching or jointed bodies that are both awake or both at rest. Across, the one at rest
  // is held.
  held_.resize(0);
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) Join(*a, *b);
  }
  for (int i = 0; i < count; ++i) {
    const btRigidBody& a = joints[i]->getRigidBodyA();
    const btRigidBody& b = joints[i]->getRigidBodyB();
    if (Dynamic(a) && Dynamic(b)) Join(a, b);
  }
}

bool ContactIslands::Across(const btPersistentManifold& m, const btCollisionObject*& awake,
                            btCollisionObject*& resting) const {
  const btCollisionObject* a = m.getBody0();
  const btCollisionObject* b = m.getBody1();
  if (m.getNumContacts() == 0 || !Dynamic(*a) || !Dynamic(*b) || Awake(*a) == Awake(*b)) return false;
  awake = Awake(*a) ? a : b;
  resting = const_cast<btCollisionObject*>(Awake(*a) ? b : a);
  return true;
}

void ContactIslands::Wake(btCollisionObject& o) {
  o.activate(true);
  const size_t k = static_cast<size_t>(o.getIslandTag());
  modes_[k] = kMoving;
  fresh_[k] = 1;
}

void ContactIslands::Join(const btCollisionObject& a, const btCollisionObject& b) {
  if (Awake(a) == Awake(b)) {
    getUnionFind().unite(a.getIslandTag(), b.getIslandTag());
    return;
  }
  const btCollisionObject& resting = Awake(a) ? b : a;
  const size_t k = static_cast<size_t>(resting.getIslandTag());
  if (isHeld_[k]) return;
  isHeld_[k] = 1;
  held_.push_back(const_cast<btRigidBody*>(btRigidBody::upcast(&resting)));
}

void ContactIslands::Hold() {
  for (int i = 0; i < held_.size(); ++i) {
    held_[i]->setIslandTag(-1);
    held_[i]->setActivationState(ISLAND_SLEEPING);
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
      if (o->getIslandTag() != island) continue;
      if (allSleeping) {
        o->setActivationState(ISLAND_SLEEPING);
      } else if (o->getActivationState() == ISLAND_SLEEPING) {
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
    // A moving kinematic body joins no island, but wakes what it meets.
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse())
      const_cast<btCollisionObject*>(b)->activate();
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse())
      const_cast<btCollisionObject*>(a)->activate();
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
    if (firstManifold < manifolds && IslandOf(*manifolds_[firstManifold]) == island) {
      while (lastManifold < manifolds && IslandOf(*manifolds_[lastManifold]) == island) ++lastManifold;
    }
    if (!sleeping) {
      callback.processIsland(&bodies_[0], bodies_.size(),
                             lastManifold > firstManifold ? &manifolds_[firstManifold] : nullptr,
                             lastManifold - firstManifold, island);
    }
    firstManifold = lastManifold;
  }
}

}  // namespace engine::physics_detail
