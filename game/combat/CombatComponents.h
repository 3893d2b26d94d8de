#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds every component type of the combat folder to the registry.
void RegisterCombatComponents(engine::ComponentRegistry& registry);
