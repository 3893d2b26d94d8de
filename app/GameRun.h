#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/GameOptions.h"

namespace engine {
class Engine;
struct Record;
}  // namespace engine

namespace bot {
class SceneBuildWatch;
class SessionRecorder;
}  // namespace bot

namespace app {

// A record of the game as it is played (`--record FILE`), or a record to play back instead of the
// player: then the profile is the record's own, in memory, and the player's is never touched.
struct RecordSetup {
  std::string path;             // where to record; empty for no record
  std::string mode = "play";    // what the record says made it: play or window
  std::string header = "{}";    // JSON text of what else its header holds (content checksum, ...)
  bool interactiveAds = false;  // the player closes the adverts (the window)
  // Without a path: keep the record in memory with this much room, for a bug report (0: none).
  std::size_t memory = 0;
  const engine::Record* replay = nullptr;  // must outlive the run
};

// The game as a player runs it, for the commands that run it without the bot (play, and those that
// show it): the profile the options name (its lock, settings store and analytics queue), --fresh, the
// content, the main scene and --level. The caller drives the frames and asks Failure() after each.
class GameRun {
 public:
  explicit GameRun(GameOptions options, RecordSetup record = {});
  ~GameRun();  // shuts the engine down unless Shutdown() already did
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // False with `error` set when the game cannot start: no content, content that cannot boot, a
  // profile that cannot be had, a main scene that cannot be built. Report it and exit 1.
  bool Boot(std::string* error);

  engine::Engine& Engine() { return *engine_; }
  // One frame of the game: the engine ticks by `dt`, and the record, if any, keeps it.
  void Tick(float dt);
  // The record being made, or nullptr.
  bot::SessionRecorder* Recorder() { return recorder_.get(); }
  // Why the run must end at once (a level scene that could not be built, with its errors); empty
  // while it may go on.
  std::string Failure() const;
  // Ends the game: the record is closed with the final state, quit handlers run and pending saves are
  // written.
  void Shutdown();
  // Why the record could not be written; empty while it is (or without one).
  std::string RecordError() const;
  // Stops keeping the record (one kept in memory that nobody will ask for).
  void DropRecord();

 private:
  GameOptions options_;
  RecordSetup record_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<bot::SessionRecorder> recorder_;
  std::unique_ptr<bot::SceneBuildWatch> scenes_;
  bool shutDown_ = false;
};

}  // namespace app
