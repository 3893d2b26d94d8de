// The engine's capsule/capsule search against Bullet's own (the convex pair algorithm, which has a
// dedicated path for two capsules) over random poses, and the manifold it holds only while the two
// are within reach.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/internal/CapsulePairAlgorithm.h"

namespace physics_test {
namespace {

using engine::physics_detail::CapsulePairAlgorithm;

struct Contact {
  bool touching = false;
  btScalar distance = 0;
  btVector3 normal{0, 0, 0};  // on the second capsule, toward the first
  btVector3 onSecond{0, 0, 0};
};

// One fresh pair through the dispatcher, which picks the algorithm registered for two capsules.
class CapsulePairs : public ::testing::Test {
 protected:
  // Both dispatchers start from the same configuration and only the first has its capsule pair
  // entry replaced, so running one pose through each compares the two searches alone.
  CapsulePairs() : dispatcher_(&configuration_), stockDispatcher_(&configuration_) {
    dispatcher_.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &ours_);
  }

  static Contact Run(btCollisionDispatcher& dispatcher, btCapsuleShape& a, const btTransform& pa, btCapsuleShape& b,
                     const btTransform& pb) {
    btCollisionObject oa;
    oa.setCollisionShape(&a);
    oa.setWorldTransform(pa);
    btCollisionObject ob;
    ob.setCollisionShape(&b);
    ob.setWorldTransform(pb);
    btCollisionObjectWrapper wa(nullptr, &a, &oa, pa, -1, -1);
    btCollisionObjectWrapper wb(nullptr, &b, &ob, pb, -1, -1);
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&wa, &wb);
    btDispatcherInfo info;
    algorithm->processCollision(&wa, &wb, info, &result);
    Contact out;
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    // Contacts are copied out while the algorithm is alive, since its manifold goes with it. A
    // later point overwrites an earlier one, so the result describes a single point.
    for (int i = 0; i < manifolds.size(); ++i) {
      for (int k = 0; k < manifolds[i]->getNumContacts(); ++k) {
        const btManifoldPoint& p = manifolds[i]->getContactPoint(k);
        out.touching = true;
        out.distance = p.getDistance();
        out.normal = p.m_normalWorldOnB;
        out.onSecond = p.getPositionWorldOnB();
      }
    }
    // The dispatcher placed the algorithm in memory it manages, so the destructor is called by
    // hand and the memory is then given back through the dispatcher; a plain delete would not
    // match that.
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return out;
  }

  // The configuration and the create function are declared before the dispatchers, which keep
  // pointers to them, and so are destroyed after them.
  btDefaultCollisionConfiguration configuration_;
  CapsulePairAlgorithm::CreateFunc ours_;
  btCollisionDispatcher dispatcher_;
  btCollisionDispatcher stockDispatcher_;
};

btTransform RandomPlace(std::mt19937& rng, btScalar spread) {
  std::uniform_real_distribution<btScalar> u(-1, 1);
  // Adding 1.5 puts the last component between 0.5 and 2.5, so the quaternion is at least 0.5 long
  // and can be normalised.
  btQuaternion q(u(rng), u(rng), u(rng), u(rng) + btScalar(1.5));
  q.normalize();
  return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * spread);
}

TEST_F(CapsulePairs, AgreeWithBulletsOwnCapsuleSearch) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<btScalar> size(0.05f, 1.0f);
  int touching = 0;
  for (int pose = 0; pose < 3000; ++pose) {
    // The second argument is the length between the cap centres, not the full height: radius 0.5
    // with length 1.0 makes a capsule 2.0 tall.
    btCapsuleShape a(size(rng), size(rng) * 2);
    btCapsuleShape b(size(rng), size(rng) * 2);
    const btTransform pa = RandomPlace(rng, 1.2f);
    const btTransform pb = RandomPlace(rng, 1.2f);
    const Contact ours = Run(dispatcher_, a, pa, b, pb);
    const Contact stock = Run(stockDispatcher_, a, pa, b, pb);
    ASSERT_EQ(ours.touching, stock.touching) << "pose " << pose << ", stock distance " << stock.distance;
    // Without a contact both results hold their defaults, and the zero normals would fail the
    // angle check below.
    if (!ours.touching) continue;
    ++touching;
    EXPECT_NEAR(ours.distance, stock.distance, 1e-4f) << "pose " << pose;
    EXPECT_GT(ours.normal.dot(stock.normal), std::cos(btRadians(1.0f))) << "pose " << pose;
    EXPECT_LT((ours.onSecond - stock.onSecond).length(), 1e-3f) << "pose " << pose;
  }
  EXPECT_GT(touching, 300);  // the poses reach both sides of touching
}

TEST_F(CapsulePairs, HoldAManifoldOnlyWhileWithinReach) {
  btCapsuleShape a(0.4f, 1.2f);
  btCapsuleShape b(0.4f, 1.2f);
  btCollisionObject oa;
  oa.setCollisionShape(&a);
  btCollisionObject ob;
  ob.setCollisionShape(&b);
  btCollisionObjectWrapper wa(nullptr, &a, &oa, oa.getWorldTransform(), -1, -1);
  btCollisionObjectWrapper wb(nullptr, &b, &ob, ob.getWorldTransform(), -1, -1);
  // One algorithm serves all the steps, so a manifold taken at 0.79 must be given back by the
  // later call at 0.9, not by destruction.
  btCollisionAlgorithm* algorithm = dispatcher_.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  btDispatcherInfo info;
  // Step by step the second capsule comes from 3 m away, overlaps, and leaves again.
  for (const btScalar x : {3.0f, 0.9f, 0.79f, 0.7f, 0.79f, 0.9f, 3.0f}) {
    // The wrapper refers to the object's own transform rather than a copy, so this move reaches wb
    // without rebuilding it.
    ob.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0, 0)));
    btManifoldResult result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, info, &result);
    // The capsules stand upright side by side, so the gap is x less two radii of 0.4: at 0.9 it is
    // 0.1 and no manifold is due, at 0.79 they overlap by 0.01 and one is.
    const bool near = x - 0.8f < 0.02f;
    EXPECT_EQ(dispatcher_.getNumManifolds(), near ? 1 : 0) << "at " << x;
  }
  algorithm->~btCollisionAlgorithm();
  dispatcher_.freeCollisionAlgorithm(algorithm);
  EXPECT_EQ(dispatcher_.getNumManifolds(), 0);
}

}  // namespace
}  // namespace physics_test
