#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsProperties.h"
#include "engine/services/EventQueue.h"

namespace engine {

// Stamps events (time, device, session) and puts them in the queue. Shared by every analytics client.
// It also remembers the latest events of this run for debug views and tests, whether or not they
// have been uploaded since.
class EventRecorder {
 public:
  using TimeSource = std::function<std::int64_t()>;  // wall clock in milliseconds
  using DeviceSource = std::function<const std::string&()>;

  EventRecorder();

  EventQueue& Queue() { return *queue_; }
  // Installs another queue; events still waiting in the previous one move over to it, oldest first.
  void SetQueue(std::unique_ptr<EventQueue> queue);
  void SetTimeSource(TimeSource source) { time_ = std::move(source); }
  void SetDeviceSource(DeviceSource source) { device_ = std::move(source); }

  // False when the queue refused the event; it is then held in memory and stored with the next one
  // that goes through, so a short storage failure loses nothing.
  bool Record(std::string_view stream, std::string_view name, const AnalyticsProperties& properties,
              std::int64_t sessionId = -1);
  std::size_t Held() const { return held_.size(); }
  // Tries to store the held events again, oldest first; true when none is left held.
  bool RetryHeld() { return FlushHeld(); }

  static constexpr std::size_t kHistoryCapacity = 1000;
  const std::deque<QueuedEvent>& History() const { return history_; }

 private:
  bool FlushHeld();

  std::unique_ptr<EventQueue> queue_;
  TimeSource time_;
  DeviceSource device_;
  std::deque<QueuedEvent> held_;
  std::deque<QueuedEvent> history_;
};

}  // namespace engine
