#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// Bullet's collision dispatcher with its list of manifolds sized ahead for `manifolds` of them.
class RoomyDispatcher : public btCollisionDispatcher {
 public:
  RoomyDispatcher(btCollisionConfiguration* configuration, int manifolds);
};

}  // namespace engine::physics_detail
