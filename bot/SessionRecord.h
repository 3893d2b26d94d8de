#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/record/Record.h"
#include "engine/services/AdSettings.h"

namespace engine {
class Engine;
class RecordSink;
class RecordWriter;
class SettingsStore;
}  // namespace engine

namespace bot {

// How often a record holds the game's state, so that a replay that goes another way says where.
inline constexpr std::uint32_t kCheckpointFrames = 15;

// The profile's stored values as a JSON object, key -> {"int"|"float"|"string": value}; and back.
nlohmann::json StoredValues(engine::SettingsStore& store);
// False with `error` set when `values` is not such an object.
bool RestoreStoredValues(const nlohmann::json& values, engine::SettingsStore& store, std::string* error);

// The ad service's settings as a record keeps them (without the creatives, which the content holds).
nlohmann::json AdSettingsJson(const engine::AdSettings& ads);
bool AdSettingsFromJson(const nlohmann::json& j, engine::AdSettings& ads, std::string* error);

// The game's state that a record closes with: frames, game time, level, coins, the save document's
// hash and the bodies' placement hash. Two plays that went alike have equal states.
nlohmann::json FinalState(engine::Engine& engine, std::uint32_t frames);
// The hash a checkpoint holds: the bodies' placements and the save document.
std::uint64_t CheckpointHash(engine::Engine& engine);

// Records a session as it is played: `swingrun play|bot|window --record FILE`. Open writes the header
// (what the session was started with, the game's version and the profile's stored values at that
// moment); around every engine tick BeforeTick and AfterTick keep the frame's pointer events, its
// length and, every few frames, a checkpoint; Finish closes it with the final state.
class SessionRecorder {
 public:
  SessionRecorder();
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // `header` holds the session's options; the recorder adds the format's and game's names and
  // versions and the profile's values. Call it before the game's first frame.
  bool Open(const std::string& path, engine::Engine& engine, nlohmann::json header, std::string* error);
  // The same into memory, with room for `capacity` bytes made at once (a tester's session kept for a
  // bug report): past it the record stops and Error() says so.
  bool OpenInMemory(std::size_t capacity, engine::Engine& engine, nlohmann::json header, std::string* error);
  // The record so far as a whole record file, closed with the state now (the game goes on): empty with
  // `error` set when it could not be kept.
  std::vector<unsigned char> SoFar(std::string* error);
  bool IsOpen() const { return writer_ != nullptr; }
  void BeforeTick();
  void AfterTick(float dt);
  // Something that is not a pointer event (an advert closed), before the next tick.
  void Note(const nlohmann::json& what);
  // Closes the record with the final state; false with `error` set when any write failed.
  bool Finish(std::string* error);
  // Why writing the record failed; empty while it works.
  std::string Error() const;

 private:
  engine::Engine* engine_ = nullptr;
  bool Start(engine::Engine& engine, nlohmann::json header, std::string* error);
  void StopListening();

  std::unique_ptr<engine::RecordSink> sink_;
  std::string path_;  // of a file record
  std::unique_ptr<engine::RecordWriter> writer_;
  int width_ = 0;
  int height_ = 0;
  bool finished_ = false;
};

// Plays a record's frames into an engine: before each tick its notes and pointer events, then the
// tick with its length; after it, its checkpoint is compared.
class RecordPlayer {
 public:
  explicit RecordPlayer(const engine::Record& record) : record_(record) {}
  std::uint32_t Frame() const { return frame_; }
  bool Done() const { return frame_ >= record_.frames.size(); }
  // Plays the next frame. False when the state after it differs from its checkpoint (the replay has
  // diverged from the game that was recorded).
  bool PlayFrame(engine::Engine& engine);
  // The first frame whose checkpoint differed, and the last one that matched (0 for none yet).
  std::uint32_t DivergedAt() const { return divergedAt_; }
  std::uint32_t LastMatch() const { return lastMatch_; }
  std::uint32_t CheckpointsMatched() const { return matched_; }

 private:
  void ApplyNote(engine::Engine& engine, const std::string& json);

  const engine::Record& record_;
  std::uint32_t frame_ = 0;
  std::size_t note_ = 0;
  std::size_t checkpoint_ = 0;
  std::uint32_t divergedAt_ = 0;
  std::uint32_t lastMatch_ = 0;
  std::uint32_t matched_ = 0;
};

}  // namespace bot
