/*
 * Holds the events of all streams in one deque in append order, with a count per stream beside it
 * so that the cap check and Count need no scan. Whatever adds or erases an event must adjust that
 * count in the same step.
 */
#include "engine/services/MemoryEventQueue.h"

#include <algorithm>

namespace engine {

bool MemoryEventQueue::Append(QueuedEvent& event) {
  // Numbered before the copy is stored, so the caller's event and the queued one carry the same
  // sequence.
  event.sequence = next_++;
  events_.push_back(event);
  std::size_t& kept = counts_[event.stream];
  ++kept;
  // The oldest of the stream go first; the deque is in sequence order.
  for (auto it = events_.begin(); kept > cap_ && it != events_.end();) {
    // With a cap of 2 and a stream holding 1, 2 and 4, event 1 goes; events of other streams are
    // stepped over.
    if (it->stream == event.stream) {
      it = events_.erase(it);
      --kept;
      ++dropped_[event.stream];
    } else {
      ++it;
    }
  }
  return true;
}

std::vector<QueuedEvent> MemoryEventQueue::Oldest(std::string_view stream, std::size_t limit) const {
  std::vector<QueuedEvent> out;
  for (const auto& e : events_) {
    if (out.size() >= limit) break;
    if (stream.empty() || e.stream == stream) out.push_back(e);
  }
  return out;
}

bool MemoryEventQueue::Remove(const std::vector<std::int64_t>& sequences) {
  std::erase_if(events_, [&](const QueuedEvent& e) {
    // Numbers that match no event, such as one already dropped by the cap, are ignored.
    const bool named = std::find(sequences.begin(), sequences.end(), e.sequence) != sequences.end();
    if (named) --counts_[e.stream];
    return named;
  });
  return true;
}

std::size_t MemoryEventQueue::Count(std::string_view stream) const {
  if (stream.empty()) return events_.size();
  auto it = counts_.find(stream);
  return it == counts_.end() ? 0 : it->second;
}

std::uint64_t MemoryEventQueue::Dropped(std::string_view stream) const {
  if (!stream.empty()) {
    auto it = dropped_.find(stream);
    return it == dropped_.end() ? 0 : it->second;
  }
  std::uint64_t all = 0;
  for (const auto& [name, n] : dropped_) all += n;
  return all;
}

}  // namespace engine
