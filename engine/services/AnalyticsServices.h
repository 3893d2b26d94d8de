#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/services/DevLogWindow.h"
#include "engine/services/EventClient.h"
#include "engine/services/EventQueue.h"
#include "engine/services/EventRecorder.h"
#include "engine/services/ProgressionClient.h"
#include "engine/services/SocialClient.h"

namespace engine {

class Engine;

// The analytics services of the game: the event client, the progression client, the social platform
// client and the developer log window, all writing to one event queue. Reach it with
// engine.GetSystem<AnalyticsServices>(). Until the application installs the local database
// (InstallLocalAnalytics) the queue lives in memory. Each frame (input phase) it takes up upload
// answers and completes the social platform's initialisation.
class AnalyticsServices : public System {
 public:
  static constexpr const char* kQueueFileName = "analytics_queue.sqlite";

  explicit AnalyticsServices(Engine& engine);
  ~AnalyticsServices() override;

  EventClient& Events() { return events_; }  // the default event client instance
  ProgressionClient& Progression() { return progression_; }
  SocialClient& Social() { return social_; }
  DevLogWindow& DevLog() { return devLog_; }

  EventQueue& Queue() { return recorder_.Queue(); }
  // Installs another queue; what waits in the current one moves over. The stream cap carries over.
  void SetQueue(std::unique_ptr<EventQueue> queue);
  // The most events each stream of the queue keeps (EventQueue::kDefaultStreamCap unless set); beyond
  // it a stream's oldest events are dropped and counted (EventQueue::Dropped).
  void SetStreamCap(std::size_t events);

  // What the clients recorded in this run, oldest first (the latest EventRecorder::kHistoryCapacity),
  // uploaded or not; one stream, or all with an empty name.
  std::vector<QueuedEvent> Recorded(std::string_view stream = {}) const;
  // The sequence number of the newest recorded event (0 before the first): a cheap way to tell
  // whether anything was recorded since the last look.
  std::int64_t LastRecordedSequence() const;

  // Events the queue refused (a full disk, a locked file) that wait in memory: tried again every second
  // and at shutdown. What is still held after the shutdown is lost with the process.
  std::size_t NotQueued() const { return recorder_.Held(); }

  void Input() override;
  void Shutdown() override;

 private:
  Engine* engine_;
  std::size_t streamCap_ = EventQueue::kDefaultStreamCap;
  double nextRetry_ = 0.0;  // steady-clock seconds of the next try to store held events
  bool lossReported_ = false;
  EventRecorder recorder_;
  EventClient events_{recorder_};
  ProgressionClient progression_{recorder_};
  SocialClient social_{recorder_};
  DevLogWindow devLog_;
};

// Puts the durable queue (`dataDir`/analytics_queue.sqlite, the folder made when missing) under the
// engine's analytics services. A damaged queue file is moved aside and a fresh queue started (with a
// warning). When no queue can be opened at all, the in-memory queue stays, the log says why and so does
// `error`: the caller should report it, as the events of this run will not be kept.
bool InstallLocalAnalytics(Engine& engine, const std::string& dataDir, std::string* error = nullptr);

}  // namespace engine
