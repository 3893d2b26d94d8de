#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/services/QueuedEvent.h"

namespace engine {

// Where analytics events wait until they are uploaded. Main thread only.
class EventQueue {
 public:
  virtual ~EventQueue() = default;

  // Stores the event and gives it the next sequence number. False (and the event left without a
  // number) when it could not be stored.
  virtual bool Append(QueuedEvent& event) = 0;
  // Up to `limit` events, oldest first; an empty stream means every stream.
  virtual std::vector<QueuedEvent> Oldest(std::string_view stream, std::size_t limit) const = 0;
  // Removes the events with these sequence numbers; unknown numbers are ignored.
  virtual bool Remove(const std::vector<std::int64_t>& sequences) = 0;
  virtual std::size_t Count(std::string_view stream = {}) const = 0;
};

}  // namespace engine
