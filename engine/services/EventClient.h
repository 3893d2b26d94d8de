#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsProperties.h"
#include "engine/services/EventUploader.h"

namespace engine {

class EventRecorder;

// The event-and-properties analytics client. The engine's default instance is
// AnalyticsServices::Events(). Set up: server URL, logging, session tracking, then Initialize with the
// API key. Events are queued in the "events" stream; with a server URL they are uploaded from there.
// The API key and the server URL are kept in memory only: never logged, never queued.
class EventClient {
 public:
  static constexpr const char* kStream = "events";

  explicit EventClient(EventRecorder& recorder) : recorder_(&recorder) {}

  // Empty (the default) keeps every event in the local queue. A URL the uploader does not allow is
  // refused with a warning that names the reason, not the URL.
  void SetServerUrl(std::string url);
  bool HasServer() const { return !serverUrl_.empty(); }
  // When on, every logged event is written to the log at debug level (name and properties).
  void SetLogging(bool on) { logging_ = on; }
  bool Logging() const { return logging_; }
  // When on, Initialize starts a session: its id (the start time in milliseconds) is on every event.
  void TrackSessionEvents(bool on) { trackSessions_ = on; }
  void Initialize(std::string apiKey);
  bool IsInitialized() const { return initialized_; }
  std::int64_t SessionId() const { return sessionId_; }

  // Before Initialize events are dropped, with a debug line.
  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, const AnalyticsProperties& properties);

  void SetUploadOptions(UploadOptions options) { uploadOptions_ = options; }
  // The HTTP client that uploads go through (the platform's); without one nothing is uploaded.
  void SetHttp(EventUploader::HttpSource http) { http_ = std::move(http); }
  // The uploader, once initialised with a server URL; nullptr otherwise.
  EventUploader* Uploader() { return uploader_.get(); }
  // Main thread, each frame: `now` in seconds on a steady clock.
  void Poll(double now);
  // Forgets the uploader (a batch on its way is let go); the events stay queued.
  void Stop() { uploader_.reset(); }
  // Called when the queue is replaced: the uploader reads from the new one.
  void QueueChanged();

 private:
  void MakeUploader();

  EventRecorder* recorder_;
  std::string serverUrl_;
  std::string apiKey_;
  UploadOptions uploadOptions_;
  EventUploader::HttpSource http_;
  std::unique_ptr<EventUploader> uploader_;
  std::int64_t sessionId_ = -1;
  bool logging_ = false;
  bool trackSessions_ = false;
  bool initialized_ = false;
};

}  // namespace engine
