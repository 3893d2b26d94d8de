#pragma once

namespace engine {
class Engine;
}

// Entry points of the game layer used by the executable.
namespace game {

// Registers the game's component types and engine set-up that the game needs before content loads.
void Install(engine::Engine& engine);

}  // namespace game
