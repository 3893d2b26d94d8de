#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/services/QueuedEvent.h"

namespace engine {

// Where analytics events wait until they are uploaded. Main thread only.
//
// Each stream is bounded: once it holds StreamCap() events, every append drops the stream's oldest
// event, and Dropped() counts what went that way. A stream with a server is emptied by its uploader
// long before; the cap keeps the streams without one from growing for ever.
class EventQueue {
 public:
  static constexpr std::size_t kDefaultStreamCap = 10000;

  virtual ~EventQueue() = default;

  // Stores the event and gives it the next sequence number. False (and the event left without a
  // number) when it could not be stored.
  virtual bool Append(QueuedEvent& event) = 0;
  // Up to `limit` events, oldest first; an empty stream means every stream.
  virtual std::vector<QueuedEvent> Oldest(std::string_view stream, std::size_t limit) const = 0;
  // Removes the events with these sequence numbers; unknown numbers are ignored.
  virtual bool Remove(const std::vector<std::int64_t>& sequences) = 0;
  virtual std::size_t Count(std::string_view stream = {}) const = 0;

  // The most events a stream keeps (at least 1); applies from the next append.
  virtual void SetStreamCap(std::size_t events) = 0;
  virtual std::size_t StreamCap() const = 0;
  // Events dropped to keep a stream within the cap, over the queue's whole life; every stream with an
  // empty name.
  virtual std::uint64_t Dropped(std::string_view stream = {}) const = 0;
};

}  // namespace engine
