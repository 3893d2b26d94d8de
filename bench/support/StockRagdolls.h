/*
 * Builds a Bullet world of its own from the engine's limbs and steps it apart from the engine. The
 * constructor lays a floor, makes one body per limb and then joins them, reading poses, velocities
 * and settings only at that moment. After that Step advances the copy, while Awake and WidestGap
 * read how many limbs still move and how well the joints hold. Bullet keeps bare pointers to the
 * shapes, bodies and constraints, so this class owns them and detaches them before they go.
 */
#pragma once

// The engine's ragdolls copied onto plain Bullet, as a developer would build them there: one rigid
// body per limb with the same volume, mass, damping, inertia and sleeping thresholds, Bullet's
// cone-twist constraint for each swing-and-twist joint with the same frames and limits, the limbs of
// one ragdoll kept apart by an overlap filter on their group, and Bullet's stock solver, islands and
// sleeping. The copy starts from the limbs' placements and velocities as they are when it is made.
// Header only: only the benchmarks that link Bullet themselves include it.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SwingTwistJoint.h"

namespace bench {

class StockRagdolls {
 public:
  // Two passes, because a joint may name a limb that comes later in the list. The limb pointers
  // must not be null, and none is kept afterwards.
  explicit StockRagdolls(const std::vector<engine::Rigidbody*>& limbs)
      : floor_(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape_)) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Set before anything is added, since adding a body can already create overlap pairs.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // The floor's half height is 0.5, so a centre at -0.5 puts its top at y = 0.
    floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(&floor_);
    std::unordered_map<const engine::Rigidbody*, btRigidBody*> made;
    for (engine::Rigidbody* limb : limbs) made[limb] = Add(*limb);
    for (engine::Rigidbody* limb : limbs) {
      const auto* joint = limb->GetComponent<engine::SwingTwistJoint>();
      // A joint to a body outside the list is left out, as is a disabled or unconnected one; that
      // limb stays free on this side.
      if (!joint || !joint->Enabled() || !joint->ConnectedBody() || !made.count(joint->ConnectedBody())) continue;
      Join(*joint, *made[limb], *made[joint->ConnectedBody()]);
    }
  }
  ~StockRagdolls() {
    // Constraints go first, while both bodies they refer to are still in the world.
    for (auto& j : joints_) world_.removeConstraint(j.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(&floor_);
  }
  StockRagdolls(const StockRagdolls&) = delete;
  StockRagdolls& operator=(const StockRagdolls&) = delete;

  // With zero substeps allowed Bullet takes one step of exactly dt, with no splitting or
  // carried-over time.
  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }

  int Awake() const {
    int n = 0;
    for (const auto& b : bodies_) n += b->isActive() ? 1 : 0;
    return n;
  }

  // The widest gap between the two anchors of a joint, metres.
  float WidestGap() const {
    // Both anchors are the same point seen from each body, so the gap is solver drift; it is 0
    // with no joints.
    float widest = 0.0f;
    for (const auto& j : joints_) {
      const btVector3 a = j->getRigidBodyA().getWorldTransform() * j->getAFrame().getOrigin();
      const btVector3 b = j->getRigidBodyB().getWorldTransform() * j->getBFrame().getOrigin();
      widest = std::max(widest, static_cast<float>(a.distance(b)));
    }
    return widest;
  }

 private:
  struct GroupFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
      const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
      // Index 0 means no group. Two limbs of group 3 never pair; groups 3 and 4 go on to the mask
      // test below, which repeats Bullet's default because this callback replaces it.
      if (oa->getUserIndex() != 0 && oa->getUserIndex() == ob->getUserIndex()) return false;
      return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
             (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
  };

  static btVector3 Bt(const engine::Vec3& v) { return btVector3(v.x, v.y, v.z); }
  static btQuaternion Bt(const engine::Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

  // Where a limb's body sits: at its volume's centre.
  static btTransform Placement(const engine::Rigidbody& limb) {
    const engine::Transform& t = limb.gameObject()->transform();
    const auto* collider = limb.GetComponent<engine::Collider>();
    // Bullet's body origin is its centre of mass, so the collider's offset goes into the pose. An
    // unrotated limb at y = 1 with scale 2 and centre y = 0.5 sits at y = 2.
    const engine::Vec3 centre = collider ? collider->Center() * t.LossyScale() : engine::Vec3(0.0f);
    return btTransform(Bt(t.Rotation()), Bt(t.Position())) * btTransform(btQuaternion::getIdentity(), Bt(centre));
  }

  btRigidBody* Add(const engine::Rigidbody& limb) {
    // Only the x scale is used for sizes, so limbs are expected to be scaled evenly.
    const float scale = limb.gameObject()->transform().LossyScale().x;
    std::unique_ptr<btCollisionShape> shape;
    if (const auto* c = limb.GetComponent<engine::CapsuleCollider>()) {
      const float radius = c->Radius() * scale;
      // Bullet's capsule length leaves out the caps: height 1.0 with radius 0.2 gives 0.6. A
      // capsule shorter than its two caps becomes a sphere.
      const float straight = std::max(0.0f, c->Height() * scale - 2.0f * radius);
      if (c->Direction() == 0) {
        shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      } else if (c->Direction() == 2) {
        shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      } else {
        shape = std::make_unique<btCapsuleShape>(radius, straight);
      }
    } else if (const auto* s = limb.GetComponent<engine::SphereCollider>()) {
      shape = std::make_unique<btSphereShape>(s->Radius() * scale);
    } else {
      // Without a capsule or sphere collider the limb still gets a small body, so joints to it can
      // be made.
      shape = std::make_unique<btSphereShape>(0.05f);
    }
    btVector3 inertia;
    shape->calculateLocalInertia(limb.Mass(), inertia);
    inertia *= limb.InertiaScale();
    btRigidBody::btRigidBodyConstructionInfo info(limb.Mass(), nullptr, shape.get(), inertia);
    info.m_linearDamping = limb.LinearDamping();
    info.m_angularDamping = limb.AngularDamping();
    info.m_linearSleepingThreshold = limb.SleepThreshold().x;
    info.m_angularSleepingThreshold = btRadians(limb.SleepThreshold().y);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(Placement(limb));
    body->setLinearVelocity(Bt(limb.Velocity()));
    const engine::Vec3 w = limb.AngularVelocity();
    body->setAngularVelocity(btVector3(btRadians(w.x), btRadians(w.y), btRadians(w.z)));
    // Must come before addRigidBody, as the filter reads it when pairs are formed.
    body->setUserIndex(static_cast<int>(limb.CollisionGroup()));
    world_.addRigidBody(body.get());
    btRigidBody* out = body.get();
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    return out;
  }

  // The joint's frame on the limb: its twist axis first, at its anchor, as the engine makes it.
  void Join(const engine::SwingTwistJoint& joint, btRigidBody& own, btRigidBody& other) {
    const engine::Transform& t = joint.gameObject()->transform();
    const engine::Vec3 x = glm::normalize(joint.Axis());
    // An axis close to vertical would make the cross product with up vanish, so x = (0, 1, 0)
    // takes the other helper and gives z = (0, 0, -1), y = (1, 0, 0).
    const engine::Vec3 helper = std::abs(x.y) < 0.9f ? engine::Vec3(0, 1, 0) : engine::Vec3(1, 0, 0);
    const engine::Vec3 z = glm::normalize(glm::cross(x, helper));
    const engine::Vec3 y = glm::cross(z, x);
    // The matrix is filled row by row, which makes x, y and z its columns; Bullet twists about the
    // first.
    const btTransform onObject(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z),
                               Bt(joint.Anchor() * t.LossyScale()));
    const btTransform object(Bt(t.Rotation()), Bt(t.Position()));
    // From object space to body space: with centre (0, 0.5, 0), scale 1 and the anchor at the
    // object's origin, the frame lies at (0, -0.5, 0).
    const btTransform frameOwn = own.getWorldTransform().inverse() * object * onObject;
    // Derived from the current poses, so both frames coincide at the start and the limits count
    // from the pose copied.
    const btTransform frameOther = other.getWorldTransform().inverse() * own.getWorldTransform() * frameOwn;
    auto c = std::make_unique<btConeTwistConstraint>(other, own, frameOther, frameOwn);
    c->setLimit(btRadians(joint.SwingLimit1()), btRadians(joint.SwingLimit2()), btRadians(joint.TwistLimit()));
    // The flag stops the two joined bodies colliding, whatever their groups.
    world_.addConstraint(c.get(), true);
    joints_.push_back(std::move(c));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  GroupFilter filter_;
  btBoxShape floorShape_{btVector3(300, 0.5f, 300)};
  btRigidBody floor_;
  // Declared in this order so that destruction runs joints, bodies, then shapes, each before what
  // it points to.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btConeTwistConstraint>> joints_;
};

}  // namespace bench
