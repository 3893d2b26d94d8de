/*
 * Destroying a joint state unregisters it from its world, if set.
 */
#include "engine/physics/internal/JointState.h"

#include "engine/physics/internal/WorldState.h"

namespace engine::physics_detail {

JointState::~JointState() {
  if (world) world->Unregister(*this);
}

}  // namespace engine::physics_detail
