#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

#include <new>

namespace engine::physics_detail {

// What the engine's own contact searches against a box share: the manifold (made here unless the
// caller hands one over, with the other shape as its first body and the box as its second), the order
// the pair comes in, Bullet's general convex search for the cases a search leaves to it, and the
// factory Bullet's dispatcher calls.
class BoxPairAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  // Subclasses take this constructor over as it is (`using BoxPairAlgorithm::BoxPairAlgorithm`).
  BoxPairAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                   const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped);
  ~BoxPairAlgorithm() override;
  BoxPairAlgorithm(const BoxPairAlgorithm&) = delete;
  BoxPairAlgorithm& operator=(const BoxPairAlgorithm&) = delete;

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1);
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
  }

  // Makes an `Algorithm` for pairs registered as (other shape, box); `m_swapped` for the other order.
  template <class Algorithm>
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
      return new (memory) Algorithm(info.m_manifold, info, body0, body1, m_swapped);
    }
  };

 protected:
  const btCollisionObjectWrapper* Other(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1) const {
    return swapped_ ? body1 : body0;
  }
  const btCollisionObjectWrapper* Box(const btCollisionObjectWrapper* body0,
                                      const btCollisionObjectWrapper* body1) const {
    return swapped_ ? body0 : body1;
  }
  // Bullet's GJK search with penetration depth, for this step.
  void GeneralSearch(const btConvexShape& other, const btTransform& otherPlace, const btBoxShape& box,
                     const btTransform& boxPlace, const btDispatcherInfo& info, btManifoldResult& result) const;
  // Drops the contacts that have come apart, when the manifold is this algorithm's own.
  void Finish(btManifoldResult& result) const;

  btPersistentManifold* manifold_ = nullptr;

 private:
  bool ownManifold_ = false;
  bool swapped_ = false;
};

}  // namespace engine::physics_detail
