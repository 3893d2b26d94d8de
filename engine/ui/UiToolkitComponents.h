#pragma once

namespace engine {

class ComponentRegistry;

// Adds the UI toolkit's component types (canvas, rectangles, graphics, buttons, fading groups, text
// fields) with their content fields to the registry.
void RegisterUiToolkitComponents(ComponentRegistry& registry);

}  // namespace engine
