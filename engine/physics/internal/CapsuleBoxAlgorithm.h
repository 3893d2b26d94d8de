#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/BoxPairAlgorithm.h"

namespace engine::physics_detail {

// Contacts between a capsule or a ball and a box, worked out directly instead of by the general
// convex search. Enemies are capsules with a ball for a chest and the tracks are boxes, so these pairs
// are the most frequent ones by far.
//
// While the capsule's core segment (a ball's centre) stays outside the box, the closest points of
// segment and box are exact (the squared distance along the segment is convex and piecewise
// quadratic, so each piece is minimised in closed form), and each end of the segment that is within
// reach adds its own contact: a capsule lying on a face rests on two points from its first step. When
// the core reaches into the box (a deep hit), the general search with penetration depth takes over
// for that step.
//
// Contacts are reported with the capsule or ball as the manifold's first body and the box as its
// second.
class CapsuleBoxAlgorithm : public BoxPairAlgorithm {
 public:
  using BoxPairAlgorithm::BoxPairAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
};

// The closest points of the segment from `a` to `b` and the box of half extents `h` centred on the
// origin, all in the box's own axes. `t` is where along the segment (0 at `a`, 1 at `b`); the result
// is the squared distance, zero when the segment touches or enters the box.
struct SegmentBoxClosest {
  btScalar t = 0;
  btVector3 onSegment{0, 0, 0};
  btVector3 onBox{0, 0, 0};
  btScalar distanceSquared = 0;
};
SegmentBoxClosest ClosestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& h);

}  // namespace engine::physics_detail
