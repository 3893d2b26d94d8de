#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds the content tables of the hero's, the weapon's and the level controller's components.
void RegisterHeroComponents(engine::ComponentRegistry& registry);
