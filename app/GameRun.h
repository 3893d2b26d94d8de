#pragma once

#include <memory>
#include <string>

#include "app/GameOptions.h"

namespace engine {
class Engine;
}
namespace bot {
class SceneBuildWatch;
}

namespace app {

// The game as a player runs it, for the commands that run it without the bot (play, and those that
// show it): the profile the options name (its lock, settings store and analytics queue), --fresh, the
// content, the main scene and --level. The caller drives the frames and asks Failure() after each.
class GameRun {
 public:
  explicit GameRun(GameOptions options);
  ~GameRun();  // shuts the engine down unless Shutdown() already did
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // False with `error` set when the game cannot start: no content, content that cannot boot, a
  // profile that cannot be had, a main scene that cannot be built. Report it and exit 1.
  bool Boot(std::string* error);

  engine::Engine& Engine() { return *engine_; }
  // Why the run must end at once (a level scene that could not be built, with its errors); empty
  // while it may go on.
  std::string Failure() const;
  // Ends the game: quit handlers run and pending saves are written.
  void Shutdown();

 private:
  GameOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<bot::SceneBuildWatch> scenes_;
  bool shutDown_ = false;
};

}  // namespace app
