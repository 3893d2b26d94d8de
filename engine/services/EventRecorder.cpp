/*
 * Stamps events and appends them to the current queue, keeping those it refuses in a waiting line
 * in memory. Record retries that line before it stores anything new, and copies every event to a
 * bounded history whatever the outcome.
 */
#include "engine/services/EventRecorder.h"

#include <chrono>

#include "engine/services/AnalyticsJson.h"
#include "engine/services/MemoryEventQueue.h"

namespace engine {

EventRecorder::EventRecorder() : queue_(std::make_unique<MemoryEventQueue>()) {
  time_ = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  };
}

void EventRecorder::SetQueue(std::unique_ptr<EventQueue> queue) {
  if (!queue) return;
  for (QueuedEvent e : queue_->Oldest({}, queue_->Count())) {
    // The old number belongs to the previous queue; the new one gives its own on append.
    e.sequence = 0;
    held_.push_back(std::move(e));
  }
  queue_ = std::move(queue);
  FlushHeld();
}

bool EventRecorder::FlushHeld() {
  while (!held_.empty()) {
    // An event leaves the line only once stored, so a failure keeps it and those behind it in
    // order.
    if (!queue_->Append(held_.front())) return false;
    held_.pop_front();
  }
  return true;
}

bool EventRecorder::Record(std::string_view stream, std::string_view name, const AnalyticsProperties& properties,
                           std::int64_t sessionId) {
  QueuedEvent e;
  e.stream = std::string(stream);
  e.name = std::string(name);
  e.properties = PropertiesToJson(properties);
  e.timeMs = time_();
  e.sessionId = sessionId;
  if (device_) e.deviceId = device_();

  // If an earlier event is refused again, the append is skipped, so the new event cannot overtake
  // it.
  bool stored = FlushHeld() && queue_->Append(e);
  if (!stored) held_.push_back(e);
  history_.push_back(std::move(e));
  if (history_.size() > kHistoryCapacity) history_.pop_front();
  return stored;
}

}  // namespace engine
