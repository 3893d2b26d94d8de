#pragma once

namespace engine {

class ComponentRegistry;

// Adds the camera types (camera, virtual camera, camera noise, camera brain) with their content fields.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
