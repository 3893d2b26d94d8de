#pragma once

namespace engine {

class ComponentRegistry;

// Adds the content types of engine/render: "Renderer", "MeshRenderer", "LineRenderer", "ParticleSystem".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
