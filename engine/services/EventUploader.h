#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/services/EventQueue.h"

namespace engine {

struct UploadOptions {
  std::size_t batchSize = 50;
  double timeoutSeconds = 10.0;    // a whole request, connection included
  double firstRetrySeconds = 2.0;  // after the first failure; doubled after each further one
  double maxRetrySeconds = 600.0;
};

// Sends one stream of the queue to a server in batches: each batch is one JSON POST
// ({"events": [...]}) with the API key in the "X-Api-Key" header, through the game's HTTP client (and
// so under its policy: no proxy, no redirects, bounded time). Poll() on the main thread takes up the
// answer. A batch leaves the queue only after a 2xx answer; any other outcome keeps it and waits before
// the next try, twice as long after each failure in a row.
class EventUploader {
 public:
  // The client to send with, asked for each batch (the platform may replace its client).
  using HttpSource = std::function<HttpClient&()>;

  EventUploader(EventQueue& queue, HttpSource http, std::string stream, std::string url, std::string apiKey,
                UploadOptions options = {});
  // A batch still on its way is let go: it stays queued and goes again with a later run.
  ~EventUploader() = default;
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  // Accepts https:// URLs, and http:// only to this machine (a plain-text key must not cross a
  // network). `why` says what is wrong otherwise.
  static bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);

  // `now` in seconds on any steady clock. Takes up a finished request, then starts the next batch
  // when there is one and the back-off allows.
  void Poll(double now);

  bool Busy() const { return inFlight_.has_value(); }
  int FailuresInARow() const { return failures_; }
  double NextAttemptAt() const { return nextAttempt_; }
  // Why the last attempt failed ("HTTP 500", a connection error), empty after a success.
  const std::string& LastError() const { return lastError_; }
  std::size_t Uploaded() const { return uploaded_; }

 private:
  void TakeUp(double now);
  void Begin();

  EventQueue* queue_;
  HttpSource http_;
  std::string stream_;
  std::string url_;
  std::string apiKey_;
  UploadOptions options_;
  std::optional<HttpRequest> inFlight_;
  std::vector<std::int64_t> inFlightSequences_;
  int failures_ = 0;
  double nextAttempt_ = 0.0;
  std::string lastError_;
  std::size_t uploaded_ = 0;
};

}  // namespace engine
