/*
 * Reserves the inherited manifold list on construction; this adds capacity, not entries.
 */
#include "engine/physics/internal/RoomyDispatcher.h"

namespace engine::physics_detail {

RoomyDispatcher::RoomyDispatcher(btCollisionConfiguration* configuration, int manifolds)
    : btCollisionDispatcher(configuration) {
  m_manifoldsPtr.reserve(manifolds);
}

}  // namespace engine::physics_detail
