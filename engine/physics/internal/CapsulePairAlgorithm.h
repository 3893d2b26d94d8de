#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// Contacts between two capsules (the enemies of a finish-fight crowd, and limbs), as Bullet's own
// capsule/capsule search finds them: the closest points of the two core segments, one contact a step,
// kept in the pair's manifold. Unlike Bullet's, the manifold is taken from the dispatcher only while
// the two are within reach and given back once they part: in a crowd most pairs whose boxes overlap
// never touch, and a manifold for each of them ran the dispatcher's pool dry (every manifold past it is
// a heap allocation).
class CapsulePairAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1);
  ~CapsulePairAlgorithm() override;
  CapsulePairAlgorithm(const CapsulePairAlgorithm&) = delete;
  CapsulePairAlgorithm& operator=(const CapsulePairAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  void Release();

  btPersistentManifold* manifold_ = nullptr;
  btScalar reach_ = 0;
};

// The closest points of the segments a0-a1 and b0-b1.
struct SegmentPairClosest {
  btVector3 onA{0, 0, 0};
  btVector3 onB{0, 0, 0};
};
SegmentPairClosest ClosestSegments(const btVector3& a0, const btVector3& a1, const btVector3& b0, const btVector3& b1);

}  // namespace engine::physics_detail
