#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds the game-session, level-loading, save, haptics and analytics components with their content
// fields to the registry.
void RegisterFlowComponents(engine::ComponentRegistry& registry);
