#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace bot {

// Why the player's progress is not all in the settings store: the save system's last write was
// refused and the change is still pending (after the game has ended, it is lost). Empty when
// everything is stored, or when there is no save system.
std::string UnsavedProgress();

// Why some analytics events of the run are not in the queue: the queue refused them and they were
// still held in memory when the game ended (so they are lost). Empty when every event was queued.
std::string UnqueuedEvents(engine::Engine& engine);

}  // namespace bot
