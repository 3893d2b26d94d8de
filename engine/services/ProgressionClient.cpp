/*
 * Turns level progress into recorder events named after the status, and lets them through once
 * Initialize has been called.
 */
#include "engine/services/ProgressionClient.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/EventRecorder.h"

namespace engine {

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached by a value outside the enumerators, such as 0 cast to the enum, since the switch has
  // no default.
  return "unknown";
}

void ProgressionClient::AddProgressionEvent(ProgressionStatus status, std::string_view part1, std::string_view part2) {
  if (!initialized_) {
    Log::Warning(std::string("progression analytics: ") + ToString(status) + " before initialise, dropped");
    return;
  }
  recorder_->Record(kStream, ToString(status), {{"part1", part1}, {"part2", part2}});
}

}  // namespace engine
