#include "engine/physics/internal/HullBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <array>

namespace engine::physics_detail {

static_assert(sizeof(HullBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

namespace {

// The most corners a piece's hull has (see SlicePieces::CollisionPoints); larger hulls always take
// the general search.
constexpr int kMaxCorners = 32;

struct Corner {
  btVector3 at;  // in the box's axes
  btScalar depth;
};

// Up to four of the touching corners, spread as widely over the face as they go: the deepest, the one
// farthest from it, then the farthest from the line through those two on either side.
int Spread(std::array<Corner, kMaxCorners>& corners, int n, int normalAxis) {
  if (n <= 4) return n;
  const int u = (normalAxis + 1) % 3;
  const int v = (normalAxis + 2) % 3;
  const auto flat = [&](int i) { return btVector3(corners[i].at[u], corners[i].at[v], 0); };
  std::array<int, 4> pick{};
  pick[0] = 0;
  for (int i = 1; i < n; ++i) {
    if (corners[i].depth < corners[pick[0]].depth) pick[0] = i;
  }
  pick[1] = pick[0] == 0 ? 1 : 0;
  for (int i = 0; i < n; ++i) {
    if ((flat(i) - flat(pick[0])).length2() > (flat(pick[1]) - flat(pick[0])).length2()) pick[1] = i;
  }
  const btVector3 line = flat(pick[1]) - flat(pick[0]);
  btScalar most = 0;
  btScalar least = 0;
  pick[2] = pick[0];
  pick[3] = pick[0];
  for (int i = 0; i < n; ++i) {
    const btVector3 off = flat(i) - flat(pick[0]);
    const btScalar side = line.x() * off.y() - line.y() * off.x();
    if (side > most) {
      most = side;
      pick[2] = i;
    }
    if (side < least) {
      least = side;
      pick[3] = i;
    }
  }
  std::array<Corner, 4> kept{};
  int k = 0;
  for (int p : pick) {
    bool seen = false;
    for (int j = 0; j < k; ++j) seen = seen || (kept[j].at == corners[p].at);
    if (!seen) kept[k++] = corners[p];
  }
  for (int j = 0; j < k; ++j) corners[j] = kept[j];
  return k;
}

}  // namespace

void HullBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        const btDispatcherInfo& info, btManifoldResult* result) {
  if (!manifold_) return;
  const btCollisionObjectWrapper* hullWrap = Other(body0, body1);
  const btCollisionObjectWrapper* boxWrap = Box(body0, body1);
  const auto* hull = static_cast<const btConvexHullShape*>(hullWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const btTransform& hullPlace = hullWrap->getWorldTransform();
  const btTransform& boxPlace = boxWrap->getWorldTransform();
  result->setPersistentManifold(manifold_);
  const btScalar reach = manifold_->getContactBreakingThreshold();

  const auto general = [&] { GeneralSearch(*hull, hullPlace, *box, boxPlace, info, *result); };

  const int count = hull->getNumPoints();
  if (count < 1 || count > kMaxCorners) {
    general();
    return Finish(*result);
  }
  const btVector3 h = box->getHalfExtentsWithMargin();
  const btScalar margin = hull->getMargin();
  const btTransform toBox = boxPlace.inverse() * hullPlace;
  std::array<btVector3, kMaxCorners> q;
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (int i = 0; i < count; ++i) {
    q[i] = toBox(hull->getScaledPoint(i));
    low.setMin(q[i]);
    high.setMax(q[i]);
  }
  // How far each face plane has the hull (with its rounding margin) beyond it.
  int face = 0;
  btScalar sign = 1;
  btScalar separation = -BT_LARGE_FLOAT;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar above = low[axis] - h[axis] - margin;
    const btScalar below = -high[axis] - h[axis] - margin;
    if (above > separation) {
      separation = above;
      face = axis;
      sign = 1;
    }
    if (below > separation) {
      separation = below;
      face = axis;
      sign = -1;
    }
  }
  if (separation > reach) return Finish(*result);
  // Deep in the box (past its middle, or by more than half the piece's own depth): the general search
  // decides.
  if (separation < -(h[face] + margin) || separation < -btScalar(0.5) * (high[face] - low[face] + margin)) {
    general();
    return Finish(*result);
  }

  const int u = (face + 1) % 3;
  const int v = (face + 2) % 3;
  const btScalar inset = margin + reach;
  std::array<Corner, kMaxCorners> corners;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const btScalar depth = sign * q[i][face] - h[face] - margin;
    if (depth > reach) continue;
    if (btFabs(q[i][u]) > h[u] - inset || btFabs(q[i][v]) > h[v] - inset) {
      general();  // over an edge of the face
      return Finish(*result);
    }
    corners[n++] = Corner{q[i], depth};
  }
  n = Spread(corners, n, face);
  btVector3 normalLocal(0, 0, 0);
  normalLocal[face] = sign;
  const btVector3 normal = boxPlace.getBasis() * normalLocal;
  for (int i = 0; i < n; ++i) {
    btVector3 onFace = corners[i].at;
    onFace[face] = sign * h[face];
    result->addContactPoint(normal, boxPlace(onFace), corners[i].depth);
  }
  Finish(*result);
}

}  // namespace engine::physics_detail
