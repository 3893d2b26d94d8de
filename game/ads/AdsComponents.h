#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds every component type of the ads folder to the registry.
void RegisterAdsComponents(engine::ComponentRegistry& registry);
