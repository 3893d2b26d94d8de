#include "engine/physics/internal/WorldState.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SwingTwistJoint.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/PhysicsAssert.h"
#include "engine/physics/internal/Records.h"
#include "engine/physics/internal/SwingTwistConstraint.h"

namespace engine::physics_detail {

namespace {

// Solver passes per step. Contacts and free hinges settle in a few passes; a hinge that holds a
// limit, drives a motor or pulls a spring (a swung weapon on its pivot) gets the full count, so
// that its swing stays tight however few passes the rest gets.
constexpr int kSolverIterations = 4;
constexpr int kDrivenJointIterations = 10;
// The limbs of a ragdoll, struck hard, must keep their joints together: a few more passes than
// contacts get. A ragdoll landing feet first needs them: the contacts (solved in the first passes
// only) stop the lower legs, and the joints stop the rest of the body in the passes after them.
constexpr int kLimbJointIterations = 6;
constexpr float kLimbStopErp = 1.0f;
// How far below the lowest still volume a body must have fallen before it is put to sleep: nothing
// is left there that could ever stop it, and it is far out of sight.
constexpr float kFallenDepth = 50.0f;

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

template <class T>
void EraseNulls(std::vector<T*>& v) {
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
}

template <class T>
void ClearSlot(std::vector<T*>& v, T* item) {
  for (auto& slot : v) {
    if (slot == item) slot = nullptr;
  }
}

btTransform BodyPlacement(const Rigidbody& rb) {
  const Transform& t = rb.gameObject()->transform();
  return MakeTransform(t.Position(), t.Rotation());
}

}  // namespace

std::uint64_t PlacementStamp(const Transform& t, const Transform* stop) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  // One mix per transform: its address spread over the word (a fixed odd multiple), its version in the
  // low bits. For one chain the two never cancel; a new chain changes the addresses.
  for (const Transform* p = &t; p && p != stop; p = p->Parent()) {
    const std::uint64_t at = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
    h = Mix(h ^ at ^ p->Version());
  }
  return h;
}

btTransform ColliderPlacement(const Collider& c) {
  const Transform& t = c.gameObject()->transform();
  const Quat rotation = t.Rotation();
  const Vec3 position = t.Position() + rotation * (c.Center() * t.LossyScale());
  return MakeTransform(position, rotation);
}

btDefaultCollisionConstructionInfo WorldState::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 32768;
  return info;
}

WorldState::WorldState(Engine& e) : engine(e), filter(e.Layers()) {
  world.getSolverInfo().m_numIterations = kSolverIterations;
  // Capsules and balls against boxes have their own contact search (see CapsuleBoxAlgorithm.h).
  boxCapsule.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxCapsule);
  // So have cut pieces lying on boxes (see HullBoxAlgorithm.h).
  boxHull.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &hullBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &boxHull);
  // Capsule pairs take a manifold only while they touch (see CapsulePairAlgorithm.h).
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsulePair);
  // Moving boxes are matched against the static ones once per step, in the pair search, rather than
  // each time one of them moves.
  broadphase.m_deferedcollide = true;
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Only moving objects need their boxes refreshed every step; moved static ones are refreshed
  // one by one when their placement is set.
  world.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() {
  // Components normally leave before the world goes; anything still here is let go without
  // touching the simulation again.
  contacts.Clear();
  for (JointState* j : joints) {
    if (!j) continue;
    if (j->constraint) world.removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->world = nullptr;
  }
  for (ColliderState* c : colliders) {
    if (!c) continue;
    if (c->object) world.removeCollisionObject(c->object.get());
    c->object.reset();
    c->world = nullptr;
    c->body = nullptr;
    c->attached = false;
  }
  for (BodyState* b : bodies) {
    if (!b) continue;
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->body->setCollisionShape(&b->emptyShape);
    b->compound.reset();
    b->colliders.clear();
    b->world = nullptr;
  }
}

// --- registration ------------------------------------------------------------------------------

void WorldState::Register(BodyState& b) {
  if (b.world) return;
  b.world = this;
  b.needsRebuild = true;
  bodies.push_back(&b);
  writeOrder.push_back(&b);
  orderChanged = true;
  structureDirty = true;
}

void WorldState::Unregister(BodyState& b) {
  if (b.world != this) return;
  for (JointState* j : joints) {
    if (j && (j->own == &b || j->connected == &b)) {
      ReleaseJoint(*j);
      j->needsBuild = true;
      j->keepFrames = false;
    }
  }
  // Colliders that belonged to it look for their place again at the next step.
  for (ColliderState* c : colliders) {
    if (c && c->body == &b) Detach(*c);
  }
  TakeOut(b);
  b.colliders.clear();
  b.needsRebuild = false;
  b.force = Vec3(0.0f);
  b.torque = Vec3(0.0f);
  b.world = nullptr;
  ClearSlot(bodies, &b);
  ClearSlot(writeOrder, &b);
  needsCompact = true;
  structureDirty = true;
}

void WorldState::Register(ColliderState& c) {
  if (c.world) return;
  c.world = this;
  c.id = nextColliderId++;
  c.heardGather = 0;
  colliders.push_back(&c);
  structureDirty = true;
}

void WorldState::Unregister(ColliderState& c) {
  if (c.world != this) return;
  Detach(c);
  c.world = nullptr;
  c.id = 0;
  ClearSlot(colliders, &c);
  needsCompact = true;
  structureDirty = true;
}

void WorldState::Register(JointState& j) {
  if (j.world) return;
  j.world = this;
  j.needsBuild = true;
  j.keepFrames = false;
  joints.push_back(&j);
  structureDirty = true;
}

void WorldState::Unregister(JointState& j) {
  if (j.world != this) return;
  ReleaseJoint(j);
  j.world = nullptr;
  ClearSlot(joints, &j);
  needsCompact = true;
}

void WorldState::TakeOut(BodyState& b) {
  if (b.inWorld) {
    WakeTouching(*b.body);
    world.removeRigidBody(b.body.get());
  }
  b.inWorld = false;
  b.body->setCollisionShape(&b.emptyShape);
  b.compound.reset();
  if (b.world) {
    b.needsRebuild = true;
    structureDirty = true;
  }
}

// --- structure ---------------------------------------------------------------------------------

BodyState* WorldState::FindBody(const Collider& c) const {
  for (const Transform* t = &c.gameObject()->transform(); t; t = t->Parent()) {
    for (const auto& comp : t->gameObject().Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->State().world == this) return &rb->State();
    }
  }
  return nullptr;
}

void WorldState::ResolveStructure() {
  if (needsCompact) {
    EraseNulls(bodies);
    EraseNulls(colliders);
    EraseNulls(joints);
    EraseNulls(writeOrder);
    needsCompact = false;
  }
  for (ColliderState* c : colliders) {
    const Collider& owner = *c->owner;
    BodyState* want = FindBody(owner);
    const bool trigger = owner.IsTrigger();
    const bool scaled = AbsScale(owner.gameObject()->transform()) != c->builtScale;
    if (c->attached && c->body == want && c->trigger == trigger && !c->shapeDirty && !scaled) continue;
    Detach(*c);
    if (c->shapeDirty || scaled || !c->shape) BuildShape(*c);
    Attach(*c, want, trigger);
  }
  for (BodyState* b : bodies) {
    if (b->needsRebuild) Rebuild(*b);
  }
  for (JointState* j : joints) {
    if (j->needsBuild) BuildJoint(*j);
  }
  // Attaching and detaching above marked the bodies they touched; those were rebuilt just now.
  structureDirty = false;
}

void WorldState::BuildShape(ColliderState& c) {
  const Transform& t = c.owner->gameObject()->transform();
  const Vec3 scale = AbsScale(t);
  const ColliderShape s = c.owner->Shape();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      c.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(s.size) * scale * 0.5f));
      break;
    case ColliderShape::Kind::Sphere:
      c.shape = std::make_unique<btSphereShape>(s.radius * std::max({scale.x, scale.y, scale.z}));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float radius = s.radius * across;
      const float straight = std::max(0.0f, s.height * scale[axis] - 2.0f * radius);
      if (axis == 0) {
        c.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      } else if (axis == 2) {
        c.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      } else {
        c.shape = std::make_unique<btCapsuleShape>(radius, straight);
      }
      break;
    }
    case ColliderShape::Kind::ConvexHull: {
      if (s.points.empty()) {
        c.shape = std::make_unique<btEmptyShape>();
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vec3& p : s.points) hull->addPoint(ToBt(p * scale), false);
      hull->recalcLocalAabb();
      c.shape = std::move(hull);
      break;
    }
  }
  c.builtScale = scale;
  c.shapeDirty = false;
}

void WorldState::Attach(ColliderState& c, BodyState* body, bool trigger) {
  c.body = body;
  c.trigger = trigger;
  c.attached = true;
  const GameObject& go = *c.owner->gameObject();
  if (body && !trigger) {
    auto& parts = body->colliders;
    parts.insert(std::upper_bound(parts.begin(), parts.end(), &c,
                                  [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; }),
                 &c);
    c.stamp = PlacementStamp(go.transform(), &body->owner->gameObject()->transform());
    TakeOut(*body);
    return;
  }
  c.layer = go.Layer();
  c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserIndex(kColliderRecord);
  o.setUserPointer(&c);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(ColliderPlacement(*c.owner));
  // A volume that rides on a body must be looked at every step; a static one only when it moves.
  o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.stamp = PlacementStamp(go.transform());
  world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  standingChanged = true;
}

void WorldState::Detach(ColliderState& c) {
  if (!c.attached) return;
  if (c.object) {
    WakeTouching(*c.object);
    world.removeCollisionObject(c.object.get());
    c.object.reset();
    standingChanged = true;
  } else if (c.body) {
    auto& parts = c.body->colliders;
    parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
    TakeOut(*c.body);
  }
  c.body = nullptr;
  c.attached = false;
}

void WorldState::Rebuild(BodyState& b) {
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  b.compound.reset();
  const Rigidbody& owner = *b.owner;
  const GameObject& go = *owner.gameObject();
  const btTransform placement = BodyPlacement(owner);

  btCollisionShape* shape = &b.emptyShape;
  b.offset = btTransform::getIdentity();
  const bool single = b.colliders.size() == 1 && b.colliders[0]->owner->gameObject() == &go;
  if (single) {
    // One volume, the shape itself: no compound to search through. Its centre offset is the body's.
    const Collider& c = *b.colliders[0]->owner;
    b.offset.setOrigin(ToBt(c.Center() * go.transform().LossyScale()));
    shape = b.colliders[0]->shape.get();
  } else if (!b.colliders.empty()) {
    // Bullet's tree of the children's boxes lets a pair test only the children whose boxes meet.
    b.compound = std::make_unique<btCompoundShape>(true);
    const btTransform inverse = placement.inverse();
    for (ColliderState* c : b.colliders)
      b.compound->addChildShape(inverse * ColliderPlacement(*c->owner), c->shape.get());
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  b.body->setWorldTransform(b.FromObject(placement));
  b.body->setInterpolationWorldTransform(b.FromObject(placement));
  b.ApplyProperties(ToBt(gravity));
  b.layer = go.Layer();
  b.stamp = PlacementStamp(go.transform());
  b.depth = Depth(go.transform());
  orderChanged = true;
  world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
  b.needsRebuild = false;
}

// Called by the simulation at the start of each of its steps: limb joints warm start.
static void BeforeSimulationStep(btDynamicsWorld* world, btScalar /*dt*/) {
  for (JointState* j : static_cast<WorldState*>(world->getWorldUserInfo())->joints) {
    if (j && j->swingTwist) j->swingTwist->WarmStart();
  }
}

void WorldState::BuildJoint(JointState& j) {
  ReleaseJoint(j);
  const Joint& owner = *j.owner;
  const Rigidbody* own = owner.GetComponent<Rigidbody>();
  if (!own || own->State().world != this || !own->State().inWorld) return;  // waits for its body
  const Rigidbody* other = owner.ConnectedBody();
  if (j.wantsConnected && !other) {
    j.needsBuild = false;  // its connected body is gone: the joint has let go
    return;
  }
  if (other == own) return;
  if (other && (other->State().world != this || !other->State().inWorld)) return;

  BodyState& b = own->State();
  const Transform& t = own->gameObject()->transform();
  const Vec3 anchor = owner.Anchor() * t.LossyScale();
  const Vec3 x = glm::normalize(owner.Axis());
  const Vec3 helper = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 z = glm::normalize(glm::cross(x, helper));
  const Vec3 y = glm::cross(z, x);
  BodyState* a = other ? &other->State() : nullptr;
  btRigidBody& bodyA = a ? *a->body : btTypedConstraint::getFixedBody();
  if (!j.keepFrames) {
    // In the simulated body's own space, which may sit away from the object's origin.
    j.frameOwn =
        b.offset.inverse() * btTransform(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), ToBt(anchor));
    j.frameOther = bodyA.getWorldTransform().inverse() * b.body->getWorldTransform() * j.frameOwn;
  }
  j.keepFrames = false;
  j.sixAxis = nullptr;
  j.plain = nullptr;
  j.swingTwist = nullptr;
  if (j.swing) {
    // Twists about the frames' first axis and swings it toward the other two; the anchor is held
    // fixed. A limb yanked about by a blow drifts off its anchor and past its limits; the gap is
    // closed in the next step rather than a fifth of it.
    auto limb = std::make_unique<SwingTwistConstraint>(bodyA, *b.body, j.frameOther, j.frameOwn);
    limb->setOverrideNumSolverIterations(kLimbJointIterations);
    limb->setParam(BT_CONSTRAINT_STOP_ERP, kLimbStopErp);
    j.swingTwist = limb.get();
    j.constraint = std::move(limb);
    world.setInternalTickCallback(&BeforeSimulationStep, this, true);
  } else if (PlainHinge(*j.hinge)) {
    // The plain hinge turns about its frames' third axis: the frames' axes are taken round by one.
    const btTransform roll(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
    auto hinge = std::make_unique<btHingeConstraint>(bodyA, *b.body, j.frameOther * roll, j.frameOwn * roll);
    j.plain = hinge.get();
    j.constraint = std::move(hinge);
  } else {
    auto six = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *b.body, j.frameOther, j.frameOwn);
    six->setLinearLowerLimit(btVector3(0, 0, 0));
    six->setLinearUpperLimit(btVector3(0, 0, 0));
    six->setLimit(4, 0, 0);
    six->setLimit(5, 0, 0);
    six->setOverrideNumSolverIterations(kDrivenJointIterations);
    j.sixAxis = six.get();
    j.constraint = std::move(six);
  }
  j.connected = a;
  j.own = &b;
  j.settingsDirty = true;
  ApplyJointSettings(j);
  world.addConstraint(j.constraint.get(), true);
  j.needsBuild = false;
}

bool WorldState::PlainHinge(const HingeJoint& h) { return !h.UseLimits() && !h.UseMotor() && !h.UseSpring(); }

void WorldState::ReleaseJoint(JointState& j) {
  if (j.constraint) {
    // What hung from the joint or held by it moves on its own now.
    if (j.own && j.own->inWorld) j.own->body->activate();
    if (j.connected && j.connected->inWorld) j.connected->body->activate();
    world.removeConstraint(j.constraint.get());
  }
  j.constraint.reset();
  j.sixAxis = nullptr;
  j.plain = nullptr;
  j.swingTwist = nullptr;
  j.own = nullptr;
  j.connected = nullptr;
}

void WorldState::ApplyJointSettings(JointState& j) {
  j.settingsDirty = false;
  if (!j.constraint) return;
  if (j.swing) {
    const SwingTwistJoint& s = *j.swing;
    j.swingTwist->Limits(glm::radians(s.SwingLimit1()), glm::radians(s.SwingLimit2()), glm::radians(s.TwistLimit()));
    if (j.own) j.own->body->activate(true);
    if (j.connected) j.connected->body->activate(true);
    return;
  }
  const HingeJoint& h = *j.hinge;
  if ((j.plain != nullptr) != PlainHinge(h)) {
    // Limits, a motor or a spring came or went: the joint is built again as the other kind, on the
    // same frames.
    ReleaseJoint(j);
    j.keepFrames = true;
    j.needsBuild = true;
    structureDirty = true;
    return;
  }
  if (btGeneric6DofSpring2Constraint* c = j.sixAxis) {
    // The constraint measures the turn the other way round from the right-hand rule about the axis;
    // every angle and speed changes sign here so that a positive one turns the body about +axis.
    constexpr int kHinge = 3;  // rotation about the frame's first axis
    if (h.UseLimits()) {
      c->setLimit(kHinge, -glm::radians(h.Limits().max), -glm::radians(h.Limits().min));
    } else {
      c->setLimit(kHinge, 1, -1);  // a lower bound above the upper one leaves the axis free
    }
    c->enableMotor(kHinge, h.UseMotor());
    c->setTargetVelocity(kHinge, -glm::radians(h.Motor().targetVelocity));
    c->setMaxMotorForce(kHinge, h.Motor().force);
    c->enableSpring(kHinge, h.UseSpring());
    c->setStiffness(kHinge, h.Spring().spring);
    c->setDamping(kHinge, h.Spring().damper);
    c->setEquilibriumPoint(kHinge, -glm::radians(h.Spring().targetPosition));
  }
  if (j.own) j.own->body->activate(true);
  if (j.connected) j.connected->body->activate(true);
}

float WorldState::JointAngle(const JointState& j) {
  if (btGeneric6DofSpring2Constraint* c = j.sixAxis) {
    c->calculateTransforms();
    return -glm::degrees(c->getAngle(0));  // see ApplyJointSettings for the sign
  }
  if (btHingeConstraint* c = j.plain) {
    // The own body's frame (B) against the other's or the world's (A), about their shared third axis.
    const btTransform from = c->getRigidBodyA().getWorldTransform() * c->getAFrame();
    const btTransform to = c->getRigidBodyB().getWorldTransform() * c->getBFrame();
    const btMatrix3x3 rel = from.getBasis().transpose() * to.getBasis();
    return glm::degrees(std::atan2(rel[1][0], rel[0][0]));
  }
  return 0.0f;
}

// --- placement ---------------------------------------------------------------------------------

void WorldState::SyncPlacements() {
  if (structureDirty) ResolveStructure();
  ++moveMark;
  bool moved = false;
  for (BodyState* b : bodies) {
    if (!b || !b->inWorld) continue;
    const GameObject& go = *b->owner->gameObject();
    const Transform& t = go.transform();
    if (go.Layer() != b->layer) {
      b->layer = go.Layer();
      world.refreshBroadphaseProxy(b->body.get());
    }
    const std::uint64_t stamp = PlacementStamp(t);
    if (stamp != b->stamp) {
      b->stamp = stamp;
      const int depth = Depth(t);
      if (depth != b->depth) {
        b->depth = depth;
        orderChanged = true;
      }
      const btTransform placement = b->FromObject(MakeTransform(t.Position(), t.Rotation()));
      b->body->setWorldTransform(placement);
      b->body->setUserIndex2(moveMark);
      moved = true;
      // A kinematic body keeps its previous placement so that its velocity follows from the move.
      if (b->IsDynamic()) {
        b->body->setInterpolationWorldTransform(placement);
        b->body->activate();
      }
      for (ColliderState* c : b->colliders) {
        if (AbsScale(c->owner->gameObject()->transform()) != c->builtScale) {
          c->shapeDirty = true;
          structureDirty = true;
        }
      }
    }
    if (b->compound) {
      const Transform* stop = &t;
      for (size_t i = 0; i < b->colliders.size(); ++i) {
        ColliderState& c = *b->colliders[i];
        const Transform& ct = c.owner->gameObject()->transform();
        if (&ct == stop) continue;
        const std::uint64_t local = PlacementStamp(ct, stop);
        if (local == c.stamp) continue;
        c.stamp = local;
        b->compound->updateChildTransform(static_cast<int>(i),
                                          b->body->getWorldTransform().inverse() * ColliderPlacement(*c.owner));
        b->body->activate();
        b->body->setUserIndex2(moveMark);
        moved = true;
      }
    }
  }
  for (ColliderState* c : colliders) {
    if (!c || !c->object) continue;
    const GameObject& go = *c->owner->gameObject();
    if (go.Layer() != c->layer) {
      c->layer = go.Layer();
      world.refreshBroadphaseProxy(c->object.get());
    }
    const std::uint64_t stamp = PlacementStamp(go.transform());
    if (stamp == c->stamp) continue;
    c->stamp = stamp;
    if (AbsScale(go.transform()) != c->builtScale) {
      c->shapeDirty = true;
      structureDirty = true;
    }
    c->object->setWorldTransform(ColliderPlacement(*c->owner));
    c->object->setUserIndex2(moveMark);
    moved = true;
    world.updateSingleAabb(c->object.get());
    if (!c->body) standingChanged = true;
  }
  // What touched a moved body or volume wakes, even where the move took it out of reach.
  if (moved) WakeTouchingMoved();
  // A size or scale change seen above rebuilds before the step.
  if (structureDirty) ResolveStructure();
  for (JointState* j : joints) {
    if (j && j->settingsDirty) ApplyJointSettings(*j);
  }
  // A joint that changed kind is built again before the step.
  if (structureDirty) ResolveStructure();
}

void WorldState::WriteBack() {
  // Parents first, so that writing a parent does not move a child body that was already written. The
  // order is sorted again (stably) only after a body arrived or changed depth.
  for (size_t i = 1; orderChanged && i < writeOrder.size(); ++i) {
    BodyState* b = writeOrder[i];
    size_t k = i;
    while (k > 0 && writeOrder[k - 1]->depth > b->depth) {
      writeOrder[k] = writeOrder[k - 1];
      --k;
    }
    writeOrder[k] = b;
  }
  orderChanged = false;
  for (BodyState* b : writeOrder) {
    if (!b->inWorld || !b->IsDynamic()) continue;
    Transform& t = b->owner->gameObject()->transform();
    // A sleeping body is written only when a parent's move has shifted its object.
    if (!b->body->isActive() && PlacementStamp(t) == b->stamp) continue;
    const btTransform w = b->ToObject(b->body->getWorldTransform());
    t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
    b->stamp = PlacementStamp(t);
  }
}

// Whatever touched `o` (as the last step's contacts say) wakes, with its island at the next step.
void WorldState::WakeTouching(const btCollisionObject& o) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a == &o && !b->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(b)->activate();
    if (b == &o && !a->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(a)->activate();
  }
}

// The same for every body and volume placed by game code in this pass (marked with `moveMark`), in
// one walk over the contacts.
void WorldState::WakeTouchingMoved() {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    auto* a = const_cast<btCollisionObject*>(m->getBody0());
    auto* b = const_cast<btCollisionObject*>(m->getBody1());
    if (b->getUserIndex2() == moveMark && !a->isStaticOrKinematicObject()) a->activate();
    if (a->getUserIndex2() == moveMark && !b->isStaticOrKinematicObject()) b->activate();
  }
}

// --- step --------------------------------------------------------------------------------------

void WorldState::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  SyncPlacements();
  if (needsCompact) {
    EraseNulls(bodies);
    EraseNulls(colliders);
    EraseNulls(joints);
    EraseNulls(writeOrder);
    needsCompact = false;
  }
  for (BodyState* b : bodies) {
    if (!b->inWorld || !b->IsDynamic()) continue;
    if (b->force != Vec3(0.0f) || b->torque != Vec3(0.0f)) {
      b->body->applyCentralForce(ToBt(b->force));
      b->body->applyTorque(ToBt(b->torque));
      b->body->activate();
    }
    b->force = Vec3(0.0f);
    b->torque = Vec3(0.0f);
  }
  // One step of exactly dt: no sub-steps and no interpolation.
  world.stepSimulation(dt, 0, dt);
  CheckInvariants();
  SettleFallenBodies();
  WriteBack();
  contacts.Gather(dispatcher);
}

// After a step: every moving body has the mass and inertia it was given (nothing takes them away for
// a step), its placement and velocity are numbers, and bodies jointed to each other sleep together.
void WorldState::CheckInvariants() const {
#ifndef NDEBUG
  for (const BodyState* b : bodies) {
    if (!b || !b->inWorld || !b->IsDynamic()) continue;
    const btRigidBody& rb = *b->body;
    PHYSICS_ASSERT(rb.getInvMass() == (b->appliedMass > 0 ? 1 / b->appliedMass : 0), "a step keeps a body's mass");
    const btVector3& inertia = rb.getInvInertiaDiagLocal();
    for (int i = 0; i < 3; ++i) {
      const btScalar given = b->appliedInertia[i] != 0 ? 1 / b->appliedInertia[i] : 0;
      PHYSICS_ASSERT(inertia[i] == given, "a step keeps a body's inertia");
    }
    const btTransform& t = rb.getWorldTransform();
    const btQuaternion q = t.getRotation();
    PHYSICS_ASSERT(std::isfinite(t.getOrigin().x()) && std::isfinite(t.getOrigin().y()) &&
                       std::isfinite(t.getOrigin().z()) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
                       std::isfinite(q.z()) && std::isfinite(q.w()),
                   "a placement is a number");
    const btVector3& v = rb.getLinearVelocity();
    PHYSICS_ASSERT(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()), "a velocity is a number");
  }
  for (const JointState* j : joints) {
    if (!j || !j->constraint || !j->constraint->isEnabled() || !j->own || !j->connected) continue;
    if (!j->own->IsDynamic() || !j->connected->IsDynamic()) continue;
    PHYSICS_ASSERT(j->own->body->isActive() == j->connected->body->isActive(), "jointed bodies sleep together");
  }
#endif
}

// A ragdoll knocked off the track falls for as long as its level lasts, far out of sight, and would
// cost as much to simulate as one that lies in view. A body far below every still volume, where
// nothing is left that could ever stop it, is put to sleep where it is. Anything that later wakes
// it (a touch, a push, a new placement) lets it fall on; it sleeps again at the next step.
void WorldState::SettleFallenBodies() {
  if (standingChanged) {
    // The lowest still volume changes only when one arrives, leaves or is moved.
    lowestStanding = std::numeric_limits<float>::infinity();
    for (const ColliderState* c : colliders) {
      if (!c || c->body || !c->object || !c->attached) continue;
      btVector3 lo, hi;
      c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
      lowestStanding = std::min(lowestStanding, static_cast<float>(lo.y()));
    }
    standingChanged = false;
  }
  if (!std::isfinite(lowestStanding)) return;
  const float depth = lowestStanding - kFallenDepth;
  for (BodyState* b : bodies) {
    if (!b || !b->inWorld || !b->IsDynamic() || !b->body->isActive()) continue;
    // A ball, capsule or box is centred on its body: the top of its box is no lower than the centre.
    const int shape = b->body->getCollisionShape()->getShapeType();
    const bool centred =
        shape == SPHERE_SHAPE_PROXYTYPE || shape == CAPSULE_SHAPE_PROXYTYPE || shape == BOX_SHAPE_PROXYTYPE;
    if (centred && b->body->getWorldTransform().getOrigin().y() >= depth) continue;
    btVector3 lo, hi;
    b->body->getAabb(lo, hi);
    if (hi.y() >= depth) continue;
    b->body->setActivationState(ISLAND_SLEEPING);
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void WorldState::SetGravity(const Vec3& g) {
  gravity = g;
  world.setGravity(ToBt(g));
  for (BodyState* b : bodies) {
    if (b && b->inWorld && b->gravity) b->body->activate();
  }
}

// --- queries -----------------------------------------------------------------------------------

namespace {

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
  RayFilter(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int layer = -1;
    if (const BodyState* b = BodyOf(o)) {
      layer = b->layer;
    } else if (const ColliderState* c = ColliderOf(o)) {
      if (c->trigger && !triggers_) return false;
      layer = c->layer;
    }
    return layer >= 0 && layer < 32 && ((mask_ >> layer) & 1u);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    part_ = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  int part() const { return part_; }

 private:
  std::uint32_t mask_;
  bool triggers_;
  int part_ = -1;
};

}  // namespace

bool WorldState::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                         std::uint32_t mask, bool hitTriggers) {
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) return false;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) return false;
  SyncPlacements();
  world.updateAabbs();
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);
  RayFilter cb(from, to, mask, hitTriggers);
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const btCollisionObject* o = cb.m_collisionObject;
  ColliderState* c = ColliderOf(o);
  if (BodyState* b = BodyOf(o)) {
    if (b->colliders.empty()) return false;
    if (!b->compound) {
      c = b->colliders.front();
    } else if (cb.part() >= 0 && cb.part() < static_cast<int>(b->colliders.size())) {
      c = b->colliders[static_cast<size_t>(cb.part())];
    }
  }
  if (!c) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider.Reset(c->owner);
  hit.rigidbody.Reset(c->body ? c->body->owner : nullptr);
  return true;
}

}  // namespace engine::physics_detail
