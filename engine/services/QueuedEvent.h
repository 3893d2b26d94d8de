#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One analytics event as it waits in the queue. `properties` is a JSON object in text form, its keys
// in the order they were given.
struct QueuedEvent {
  std::int64_t sequence = 0;  // given by the queue; grows with every append, never reused
  std::string stream;         // which service it is for: "events", "progression", "social"
  std::string name;
  std::string properties = "{}";
  std::int64_t timeMs = 0;      // wall clock, milliseconds since 1970
  std::int64_t sessionId = -1;  // -1 outside a tracked session
  std::string deviceId;
};

}  // namespace engine
