#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/physics/internal/BoxPairAlgorithm.h"

namespace engine::physics_detail {

// Contacts between a convex hull (the pieces a sword cut leaves) and a box (the track), for the common
// case of a piece lying on or dropping onto one of the box's faces, without the general convex search.
//
// The box's six face planes are tried as separating planes. When one of them separates the two by more
// than the contact reach there is no contact. Otherwise the face that separates best (overlaps least)
// is the one touched, provided every hull corner within reach of it lies over the face, away from its
// edges: then each such corner is a contact (up to four, spread as widely as they go) with the face's
// normal. Anything else (a piece across an edge, a deep hit) goes to the general search for that step.
//
// Contacts are reported with the hull as the manifold's first body and the box as its second.
class HullBoxAlgorithm : public BoxPairAlgorithm {
 public:
  using BoxPairAlgorithm::BoxPairAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
};

}  // namespace engine::physics_detail
