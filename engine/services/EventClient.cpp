/*
 * Passes logged events to the shared recorder and, given a server URL and an HTTP source, owns the
 * uploader that sends them from the queue. A new URL, key or queue builds a new uploader; SetHttp
 * and SetUploadOptions do not, so they belong before Initialize.
 */
#include "engine/services/EventClient.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsJson.h"
#include "engine/services/EventRecorder.h"

namespace engine {

void EventClient::SetServerUrl(std::string url) {
  std::string why;
  if (!url.empty() && !EventUploader::IsAllowedUrl(url, &why)) {
    Log::Warning("analytics: server URL refused (" + why + "); events stay queued locally");
    // The empty URL also replaces an earlier accepted one, so a refusal ends uploading to that
    // server too.
    url.clear();
  }
  serverUrl_ = std::move(url);
  if (initialized_) MakeUploader();
}

void EventClient::Initialize(std::string apiKey) {
  apiKey_ = std::move(apiKey);
  // A repeated call keeps the running session's id and renews only the key and the uploader.
  if (!initialized_ && trackSessions_) {
    using namespace std::chrono;
    sessionId_ = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  initialized_ = true;
  MakeUploader();
  if (logging_) Log::Debug(std::string("analytics: client ready, ") + (HasServer() ? "uploading" : "local queue only"));
}

void EventClient::MakeUploader() {
  // Dropped first, so that none is left when the URL or the HTTP source is missing.
  uploader_.reset();
  if (!serverUrl_.empty() && http_) {
    uploader_ =
        std::make_unique<EventUploader>(recorder_->Queue(), http_, kStream, serverUrl_, apiKey_, uploadOptions_);
  }
}

void EventClient::QueueChanged() {
  if (uploader_) MakeUploader();
}

void EventClient::LogEvent(std::string_view name) { LogEvent(name, {}); }

void EventClient::LogEvent(std::string_view name, const AnalyticsProperties& properties) {
  if (!initialized_) {
    Log::Debug("analytics: event " + std::string(name) + " before the client was initialised, dropped");
    return;
  }
  recorder_->Record(kStream, name, properties, sessionId_);
  if (logging_) Log::Debug("analytics: " + std::string(name) + " " + PropertiesToJson(properties));
}

void EventClient::Poll(double now) {
  if (uploader_) uploader_->Poll(now);
}

}  // namespace engine
