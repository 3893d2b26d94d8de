#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class EventRecorder;

enum class ProgressionStatus : std::int32_t { Start = 1, Complete = 2, Fail = 3 };

const char* ToString(ProgressionStatus status);

// The progression analytics client: level progress as start / complete / fail with a two-part
// hierarchy (e.g. "Game", "Level_3"). Queued in the "progression" stream as an event named after the
// status with the properties "part1" and "part2". It has no server of its own: its events stay in the
// local queue.
class ProgressionClient {
 public:
  static constexpr const char* kStream = "progression";

  explicit ProgressionClient(EventRecorder& recorder) : recorder_(&recorder) {}

  void Initialize() { initialized_ = true; }
  bool IsInitialized() const { return initialized_; }
  // Before Initialize the event is dropped with a warning.
  void AddProgressionEvent(ProgressionStatus status, std::string_view part1, std::string_view part2);

 private:
  EventRecorder* recorder_;
  bool initialized_ = false;
};

}  // namespace engine
