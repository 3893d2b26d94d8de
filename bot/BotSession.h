#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "bot/SceneBuildWatch.h"
#include "bot/SessionRecord.h"
#include "engine/core/Ref.h"
#include "engine/services/AdSettings.h"

namespace engine {
class ContentLibrary;
class Engine;
struct Record;
}  // namespace engine
class LevelController;

namespace bot {

struct SessionOptions {
  std::string content;              // content folder
  std::string dataFolder;           // where the profile's store lives; empty keeps the store in memory
  std::string profile = "default";  // the profile in the data folder
  std::string tracePath;            // JSON lines of what an observer could check; empty for none
  bool keepTrace = false;           // also keep those lines in memory (TraceLines), for tests of short runs
  std::uint64_t seed = 1;
  bool fresh = false;            // start from an empty profile
  bool tester = false;           // tester mode: the testers' tools are there
  std::function<void()> onWipe;  // told just before a fresh start wipes the profile's store
  int startLevel = 0;            // start the run at this level (as players count, from 1); 0 continues the stored one
  float frame = 1.0f / 60.0f;
  float levelTimeLimit = 240.0f;  // game seconds a level may take before the run gives up (longer for a
                                  // finish wave that needs more, far into the level list)
  // Game seconds the whole run may take; PlayLevels stops there.
  double runSeconds = std::numeric_limits<double>::infinity();
  // Asked before every frame of PlayLevels: true stops the run (a quit signal).
  std::function<bool()> stopRequested;
  // Called after every frame, once the engine has ticked: what watches the run (the level report).
  std::function<void()> onFrame;
  BotSettings bot;
  engine::AdSettings ads;  // the desktop ad service; its creatives come from the content
  // Where to record the session (`--record FILE`), and what the record's header says of it beyond
  // what the session knows itself (JSON text of an object: the content's checksum, the command).
  std::string recordPath;
  std::string recordHeader = "{}";
  std::size_t recordMemory = 0;  // without a path: keep the record in memory with this much room (0: none)
  // A record to play instead of the bot: its frames' pointer events and lengths, from its profile
  // (kept in memory). The record must outlive the session.
  const engine::Record* replay = nullptr;
};

// Why PlayLevels stopped before all its levels had ended.
enum class BotStop {
  None,
  LevelTimeLimit,  // a level ran past levelTimeLimit
  SceneNotBuilt,   // a level scene could not be built (SceneError() says why)
  StopRequested,   // stopRequested answered true
  RunTimeUp,       // runSeconds of game time have passed
};

// One level as it ended.
struct LevelResult {
  std::int64_t level = 0;  // as players see it (index + 1, which the largest index does not overflow)
  std::string scene;       // the level scene that was played
  bool won = false;
  double gameSeconds = 0.0;
  int kills = 0;
  int bestCombo = 0;
  int coins = 0;        // the stored total when the level ended
  int coinsEarned = 0;  // what the total grew by while the level was played
};

// The game booted headless from its content, played by the bot: the main scene, the player's store
// in the data folder, and a record of every level end.
class BotSession {
 public:
  explicit BotSession(SessionOptions options);
  ~BotSession();
  BotSession(const BotSession&) = delete;
  BotSession& operator=(const BotSession&) = delete;

  // Installs the store, loads the content and the main scene. False with `error` set when the game
  // cannot start.
  bool Boot(std::string* error);

  // Plays until `levels` more levels have ended; false when the run stopped first (Stopped() says why).
  bool PlayLevels(int levels);
  BotStop Stopped() const { return stopped_; }
  // Why a scene could not be built, with the errors it logged; empty while every scene builds.
  std::string SceneError() const;
  // Plays `seconds` of game time, whatever happens.
  void PlaySeconds(float seconds);
  // One frame: the bot looks and touches, then the engine ticks.
  void Frame();

  const std::vector<LevelResult>& Results() const { return results_; }
  // Coins the flying coins brought in, as seen by the trace.
  int CoinsCollected() const { return coinsCollected_; }
  // The stored level index (counting from 0); -1 without a save system.
  int StoredLevel() const;
  int StoredCoins() const;
  engine::Engine& Engine() { return *engine_; }
  // The trace lines so far, when the options asked to keep them; a long run keeps none.
  const std::vector<std::string>& TraceLines() const { return trace_; }

  // Ends the game: quit handlers run and the pending save is written (UnsavedProgress() then says
  // whether it could be), and the record, if any, is closed with the final state. The destructor does
  // it too.
  void End();
  // Why the record could not be written; empty while it is (or without one).
  std::string RecordError() const;
  // Why the trace file (--trace) is not whole: a write or its flush failed. Empty while it is.
  const std::string& TraceError() const { return traceError_; }
  // The record being played (SessionOptions::replay), or nullptr.
  RecordPlayer* Replay() { return player_.get(); }
  // The record being made, or nullptr.
  SessionRecorder* Recorder() { return recorder_.get(); }

 private:
  void Observe();
  void Trace(const nlohmann::json& line);
  void TraceFailed();
  // The game seconds the level now played may take: levelTimeLimit, and beyond it what the finish
  // spawners' wave of this level needs past half of it.
  double LevelTimeLimit() const;
  void OnLevelStart(int index);
  void OnLevelEnd(bool won);
  std::string LevelSceneName() const;

  SessionOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::ContentLibrary> library_;
  std::unique_ptr<Bot> bot_;
  std::unique_ptr<SessionRecorder> recorder_;
  std::unique_ptr<RecordPlayer> player_;
  std::unique_ptr<SceneBuildWatch> sceneWatch_;
  BotStop stopped_ = BotStop::None;
  std::ofstream traceFile_;
  std::string traceError_;
  std::vector<std::string> trace_;
  std::vector<LevelResult> results_;
  double levelStartTime_ = 0.0;
  int kills_ = 0;
  int lastCombo_ = 0;
  int lastCoins_ = 0;
  int levelStartCoins_ = 0;
  int coinsCollected_ = 0;
  std::int64_t lastEventSequence_ = 0;
  engine::Ref<LevelController> watchedLevel_;
};

}  // namespace bot
