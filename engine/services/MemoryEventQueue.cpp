#include "engine/services/MemoryEventQueue.h"

#include <algorithm>

namespace engine {

bool MemoryEventQueue::Append(QueuedEvent& event) {
  event.sequence = next_++;
  events_.push_back(event);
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
    return std::find(sequences.begin(), sequences.end(), e.sequence) != sequences.end();
  });
  return true;
}

std::size_t MemoryEventQueue::Count(std::string_view stream) const {
  return static_cast<std::size_t>(std::count_if(
      events_.begin(), events_.end(), [&](const QueuedEvent& e) { return stream.empty() || e.stream == stream; }));
}

}  // namespace engine
