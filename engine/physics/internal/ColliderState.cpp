/*
 * Ends a collider's world registration together with its state.
 */
#include "engine/physics/internal/ColliderState.h"

#include "engine/physics/internal/WorldState.h"

namespace engine::physics_detail {

ColliderState::ColliderState(Collider& o) : owner(&o) {}

ColliderState::~ColliderState() {
  // Shape and object still exist here; members are destroyed after this body.
  if (world) world->Unregister(*this);
}

}  // namespace engine::physics_detail
