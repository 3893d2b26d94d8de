/*
 * Ties the analytics clients to one recorder and its queue, and drives them from the engine's
 * frame and shutdown calls. Each frame completes social initialisation, retries events the queue
 * refused, then lets the uploader work. The queue can be swapped while running, with the stream
 * cap kept here so that it outlives any one queue.
 */
#include "engine/services/AnalyticsServices.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/SqliteEventQueue.h"

namespace engine {

AnalyticsServices::AnalyticsServices(Engine& engine) : engine_(&engine) {
  // The platform is looked up at each call, not here. The spelled-out reference return type
  // matters: returning a copy would leave the recorder's reference dangling.
  recorder_.SetDeviceSource([this]() -> const std::string& { return engine_->GetSystem<Platform>().DeviceId(); });
  events_.SetHttp([this]() -> HttpClient& { return engine_->GetSystem<Platform>().Http(); });
  recorder_.Queue().SetStreamCap(streamCap_);
}

AnalyticsServices::~AnalyticsServices() = default;

void AnalyticsServices::SetQueue(std::unique_ptr<EventQueue> queue) {
  if (!queue) return;
  // Set before the swap, because waiting events are appended to the new queue under its cap.
  queue->SetStreamCap(streamCap_);
  recorder_.SetQueue(std::move(queue));
  events_.QueueChanged();
}

void AnalyticsServices::SetStreamCap(std::size_t events) {
  recorder_.Queue().SetStreamCap(events);
  // Read back because a queue raises a cap of 0 to 1.
  streamCap_ = recorder_.Queue().StreamCap();
}

std::vector<QueuedEvent> AnalyticsServices::Recorded(std::string_view stream) const {
  std::vector<QueuedEvent> out;
  for (const auto& e : recorder_.History()) {
    if (stream.empty() || e.stream == stream) out.push_back(e);
  }
  return out;
}

std::int64_t AnalyticsServices::LastRecordedSequence() const {
  const auto& history = recorder_.History();
  return history.empty() ? 0 : history.back().sequence;
}

void AnalyticsServices::Input() {
  social_.Poll();
  using namespace std::chrono;
  // The retry test short-circuits: a failure at 12.0 s blocks further tries until 13.0 s, while a
  // success leaves nextRetry_ alone.
  const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
  // Events the queue refused wait in memory; a disk that was full may have room again.
  if (recorder_.Held() > 0 && now >= nextRetry_ && !recorder_.RetryHeld()) nextRetry_ = now + 1.0;
  events_.Poll(now);
}

void AnalyticsServices::Shutdown() {
  // One last try; lossReported_ keeps a repeated shutdown from logging the loss twice.
  if (recorder_.Held() > 0 && !recorder_.RetryHeld() && !lossReported_) {
    lossReported_ = true;
    const std::size_t held = recorder_.Held();
    Log::Error("analytics: " + std::to_string(held) + (held == 1 ? " event" : " events") +
               " could not be queued (the queue refused them) and " + (held == 1 ? "is" : "are") +
               " lost with this run");
  }
  events_.Stop();
}

bool InstallLocalAnalytics(Engine& engine, const std::string& dataDir, std::string* error) {
  auto fail = [&](const std::string& why) {
    Log::Error(why);
    if (error) *error = why;
    return false;
  };
  if (dataDir.empty()) return fail("analytics queue: no data folder given");
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return fail("analytics queue: cannot make folder " + dataDir + ": " + ec.message());
  std::string why;
  auto queue =
      SqliteEventQueue::Open((std::filesystem::path(dataDir) / AnalyticsServices::kQueueFileName).string(), &why);
  // Each failure returns before SetQueue, so the current queue stays in use.
  if (!queue) return fail(why);
  engine.GetSystem<AnalyticsServices>().SetQueue(std::move(queue));
  return true;
}

}  // namespace engine
