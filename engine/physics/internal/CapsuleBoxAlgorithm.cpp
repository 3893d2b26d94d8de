#include "engine/physics/internal/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <array>

namespace engine::physics_detail {

// The dispatcher's pool holds algorithms up to the size of its own kinds; this one is no bigger than
// the sphere-box one, which always fits.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

namespace {

btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
  return btVector3(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                   std::clamp(p.z(), -h.z(), h.z()));
}

}  // namespace

SegmentBoxClosest ClosestSegmentBox(const btVector3& a, const btVector3& b, const btVector3& h) {
  const btVector3 d = b - a;
  // Where a coordinate of the moving point crosses a face plane the distance changes its formula;
  // between two such places it is one quadratic in t.
  std::array<btScalar, 8> cuts{};
  int n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == btScalar(0)) continue;
    for (const btScalar plane : {-h[i], h[i]}) {
      const btScalar t = (plane - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      // Kept in order as they come: there are at most six.
      int k = n++;
      for (; cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
      cuts[k] = t;
    }
  }
  cuts[n++] = 1;

  SegmentBoxClosest best;
  best.distanceSquared = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k];
    const btScalar t1 = cuts[k + 1];
    // Which face planes the point is beyond is the same all along the piece: read it at the middle.
    const btVector3 mid = a + d * ((t0 + t1) * btScalar(0.5));
    btScalar num = 0;
    btScalar den = 0;
    for (int i = 0; i < 3; ++i) {
      btScalar bound;
      if (mid[i] > h[i]) {
        bound = h[i];
      } else if (mid[i] < -h[i]) {
        bound = -h[i];
      } else {
        continue;
      }
      num += (a[i] - bound) * d[i];
      den += d[i] * d[i];
    }
    const btScalar t = den > btScalar(0) ? std::clamp(-num / den, t0, t1) : t0;
    const btVector3 p = a + d * t;
    const btVector3 q = ClampToBox(p, h);
    const btScalar dist2 = (p - q).length2();
    if (dist2 < best.distanceSquared) {
      best.t = t;
      best.onSegment = p;
      best.onBox = q;
      best.distanceSquared = dist2;
    }
  }
  return best;
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
  if (!manifold_) return;
  const btCollisionObjectWrapper* roundWrap = Other(body0, body1);
  const btCollisionObjectWrapper* boxWrap = Box(body0, body1);
  const auto* round = static_cast<const btConvexShape*>(roundWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const btTransform& roundPlace = roundWrap->getWorldTransform();
  const btTransform& boxPlace = boxWrap->getWorldTransform();
  result->setPersistentManifold(manifold_);

  // A ball is a capsule without length, and so is a capsule as tall as it is wide.
  bool ball = round->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  btScalar radius;
  btVector3 axis(0, 0, 0);
  if (ball) {
    radius = static_cast<const btSphereShape*>(round)->getRadius();
  } else {
    const auto* capsule = static_cast<const btCapsuleShape*>(round);
    radius = capsule->getRadius();
    axis = roundPlace.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    ball = capsule->getHalfHeight() <= btScalar(0);
  }
  const btVector3 a = boxPlace.invXform(roundPlace.getOrigin() + axis);
  const btVector3 b = boxPlace.invXform(roundPlace.getOrigin() - axis);
  const btVector3 h = box->getHalfExtentsWithMargin();
  const btScalar reach = manifold_->getContactBreakingThreshold();

  const SegmentBoxClosest closest = ClosestSegmentBox(a, b, h);
  // The core reaches the box: only a penetration search finds the way out.
  const btScalar tiny = btScalar(1e-12);
  if (closest.distanceSquared <= tiny) {
    GeneralSearch(*round, roundPlace, *box, boxPlace, info, *result);
  } else {
    const auto report = [&](const btVector3& onSegment, const btVector3& onBox, btScalar dist2) {
      const btScalar dist = btSqrt(dist2);
      const btScalar depth = dist - radius;
      if (depth > reach) return;
      const btVector3 normal = boxPlace.getBasis() * ((onSegment - onBox) / dist);
      result->addContactPoint(normal, boxPlace(onBox), depth);
    };
    report(closest.onSegment, closest.onBox, closest.distanceSquared);
    // The ends, for a capsule that lies along a face or across an edge; the closest point may be one.
    for (const auto& [end, t] : {std::pair{a, btScalar(0)}, std::pair{b, btScalar(1)}}) {
      if (ball || btFabs(closest.t - t) < btScalar(1e-4)) continue;
      const btVector3 onBox = ClampToBox(end, h);
      const btScalar dist2 = (end - onBox).length2();
      if (dist2 > tiny) report(end, onBox, dist2);
    }
  }
  Finish(*result);
}

}  // namespace engine::physics_detail
