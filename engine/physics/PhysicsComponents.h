#pragma once

namespace engine {

class ComponentRegistry;

// Adds the physics component types (body, the four colliders, the hinge) with their content fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
