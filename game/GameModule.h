#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

// Entry points of the game layer used by the executable.
namespace game {

// Adds every component type that content may name, engine and game alike, to the registry.
void RegisterComponents(engine::ComponentRegistry& registry);

// Registers the game's component types and engine set-up that the game needs before content loads.
void Install(engine::Engine& engine);

}  // namespace game
