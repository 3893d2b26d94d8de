#pragma once

namespace engine {

class ComponentRegistry;

// Adds the content types of engine/anim: "Animator", "ClipPlayer", "ArmRig".
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
