/*
 * Finds the contact between two capsules by reducing each to its core segment, taking the closest
 * points of the two segments and subtracting both radii. Each step adds at most one point; further
 * points come from earlier steps, kept in the manifold. The manifold is made when the pair first
 * comes within reach and given back once the pair is apart and its last point has gone.
 */
#include "engine/physics/internal/CapsulePairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <new>

namespace engine::physics_detail {

// The dispatcher's pool holds algorithms up to the size of its own kinds, the convex one among them.
static_assert(sizeof(CapsulePairAlgorithm) <= sizeof(btConvexConvexAlgorithm));

namespace {

// The ends of a capsule's core segment in world space.
void CoreSegment(const btCapsuleShape& c, const btTransform& place, btVector3& from, btVector3& to) {
  // The half height leaves out the round caps, so the radius has to be subtracted from distances
  // between cores.
  btVector3 axis(0, 0, 0);
  axis[c.getUpAxis()] = c.getHalfHeight();
  from = place(-axis);
  to = place(axis);
}

}  // namespace

// Finds s along the first segment as if both were endless lines, clamps it, then derives t on the
// second from it. For (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s is 1.5, clamped to 1, and t is -0.5,
// clamped to 0, giving the points (2,0,0) and (3,1,0).
SegmentPairClosest ClosestSegments(const btVector3& a0, const btVector3& a1, const btVector3& b0, const btVector3& b1) {
  const btVector3 da = a1 - a0;
  const btVector3 db = b1 - b0;
  const btVector3 r = a0 - b0;
  const btScalar aa = da.dot(da);
  const btScalar bb = db.dot(db);
  const btScalar f = db.dot(r);
  constexpr btScalar kTiny = SIMD_EPSILON;
  btScalar s = 0;
  btScalar t = 0;
  // Segments with almost no length are sorted out first, since the divisions below are by the
  // squared lengths.
  if (aa <= kTiny && bb <= kTiny) {
    // two points
  } else if (aa <= kTiny) {
    t = std::clamp(f / bb, btScalar(0), btScalar(1));
  } else {
    const btScalar c = da.dot(r);
    if (bb <= kTiny) {
      s = std::clamp(-c / aa, btScalar(0), btScalar(1));
    } else {
      const btScalar ab = da.dot(db);
      const btScalar denom = aa * bb - ab * ab;
      // Parallel segments (denominator zero) take s = 0 and the rest follows.
      s = denom > kTiny ? std::clamp((ab * f - c * bb) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (ab * s + f) / bb;
      if (t < 0) {
        t = 0;
        // Clamping t moves the point on the second segment, so s is worked out again for that end.
        s = std::clamp(-c / aa, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((ab - c) / aa, btScalar(0), btScalar(1));
      }
    }
  }
  return {a0 + da * s, b0 + db * t};
}

btCollisionAlgorithm* CapsulePairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsulePairAlgorithm));
  return new (memory) CapsulePairAlgorithm(info, body0, body1);
}

// The reach is kept here because there is no manifold to ask for its threshold until the pair
// first comes close.
CapsulePairAlgorithm::CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      // The breaking threshold the dispatcher gives a manifold of this pair.
      reach_(std::min(body0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                      body1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))) {}

CapsulePairAlgorithm::~CapsulePairAlgorithm() { Release(); }

void CapsulePairAlgorithm::Release() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
  // Cleared so that the destructor does not release it a second time and a later step can make a
  // new one.
  manifold_ = nullptr;
}

void CapsulePairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                            btManifoldResult* result) {
  const auto& a = *static_cast<const btCapsuleShape*>(body0->getCollisionShape());
  const auto& b = *static_cast<const btCapsuleShape*>(body1->getCollisionShape());
  btVector3 a0, a1, b0, b1;
  CoreSegment(a, body0->getWorldTransform(), a0, a1);
  CoreSegment(b, body1->getWorldTransform(), b0, b1);
  const SegmentPairClosest closest = ClosestSegments(a0, a1, b0, b1);
  btVector3 normalOnB = closest.onA - closest.onB;
  const btScalar length = normalOnB.length();
  // Negative when the capsules overlap: cores 0.7 apart with radii 0.5 and 0.3 give -0.1.
  const btScalar distance = length - a.getRadius() - b.getRadius();
  const btScalar reach =
      (manifold_ ? manifold_->getContactBreakingThreshold() : reach_) + result->m_closestPointDistanceThreshold;
  if (distance >= reach) {
    // Apart: the points kept from earlier steps go, and with them the manifold.
    if (manifold_) {
      // The refresh works on the manifold set in the result, so this has to come first.
      result->setPersistentManifold(manifold_);
      result->refreshContactPoints();
      if (manifold_->getNumContacts() == 0) Release();
    }
    return;
  }
  if (!manifold_) {
    if (!m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) return;
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
  }
  result->setPersistentManifold(manifold_);
  // Crossing cores leave no direction to normalise, and dividing by a length near zero would spoil
  // the normal.
  if (length > SIMD_EPSILON) {
    normalOnB /= length;
  } else {
    // The cores cross: any way out across the first one will do.
    btVector3 other;
    btPlaneSpace1((a1 - a0).safeNormalize(), normalOnB, other);
  }
  // The contact point lies on the second capsule's surface, with the normal pointing from it
  // towards the first.
  result->addContactPoint(normalOnB, closest.onB + normalOnB * b.getRadius(), distance);
  result->refreshContactPoints();
}

}  // namespace engine::physics_detail
