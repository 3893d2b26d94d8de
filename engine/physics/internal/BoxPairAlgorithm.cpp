/*
 * Shared groundwork for contact searches against a box. The constructor settles which manifold is
 * used, a derived search fills it through the result, and the destructor gives back only a
 * manifold made here. A derived search ends by calling Finish, and may hand a hard case to
 * GeneralSearch.
 */
#include "engine/physics/internal/BoxPairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::physics_detail {

BoxPairAlgorithm::BoxPairAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                                   const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                   bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(manifold), swapped_(swapped) {
  const btCollisionObject* other = Other(body0, body1)->getCollisionObject();
  const btCollisionObject* box = Box(body0, body1)->getCollisionObject();
  // When the dispatcher filters the pair out, the manifold stays null, so a derived search must
  // test for that before calling GeneralSearch, which reads it.
  if (!manifold_ && m_dispatcher->needsCollision(other, box)) {
    manifold_ = m_dispatcher->getNewManifold(other, box);
    ownManifold_ = true;
  }
}

BoxPairAlgorithm::~BoxPairAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void BoxPairAlgorithm::GeneralSearch(const btConvexShape& other, const btTransform& otherPlace, const btBoxShape& box,
                                     const btTransform& boxPlace, const btDispatcherInfo& info,
                                     btManifoldResult& result) const {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depthSolver;
  btGjkPairDetector search(&other, &box, &simplex, &depthSolver);
  btGjkPairDetector::ClosestPointInput input;
  // Margins of 0.3 and 0.04 with a threshold of 0.02 and no extra distance give 0.36, passed on
  // squared as 0.1296.
  const btScalar limit = other.getMargin() + box.getMargin() + manifold_->getContactBreakingThreshold() +
                         result.m_closestPointDistanceThreshold;
  input.m_maximumDistanceSquared = limit * limit;
  input.m_transformA = otherPlace;
  input.m_transformB = boxPlace;
  search.getClosestPoints(input, result, info.m_debugDraw);
}

void BoxPairAlgorithm::Finish(btManifoldResult& result) const {
  // A manifold handed over by the caller is left for the caller to refresh.
  if (ownManifold_ && manifold_->getNumContacts()) result.refreshContactPoints();
}

}  // namespace engine::physics_detail
