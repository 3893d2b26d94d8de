#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// Bullet's hashed pair cache, made with room for `pairs` overlapping pairs (rounded up to a power of
// two, as its hash needs) so that a crowd whose overlaps climb for seconds does not regrow its lists
// and rehash them step after step. Beyond that room it grows as Bullet's own does.
class RoomyPairCache : public btHashedOverlappingPairCache {
 public:
  explicit RoomyPairCache(int pairs);
};

}  // namespace engine::physics_detail
