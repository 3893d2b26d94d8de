#include "engine/services/EventUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsJson.h"

namespace engine {

namespace {

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// What the background thread hands back. `done` is written last, with release order, so the main
// thread sees the other fields complete once it reads it true.
struct EventUploader::Request {
  std::thread worker;
  std::atomic<bool> done{false};
  long status = 0;
  std::string error;
};

bool EventUploader::IsAllowedUrl(const std::string& url, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  CURLU* u = curl_url();
  if (!u) return refuse("out of memory");
  char* scheme = nullptr;
  char* host = nullptr;
  bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  const std::string s = scheme ? Lower(scheme) : "";
  const std::string h = host ? Lower(host) : "";
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  if (!parsed) return refuse("not a valid URL");
  if (s == "https") return true;
  if (s == "http") {
    if (h == "127.0.0.1" || h == "localhost" || h == "[::1]") return true;
    return refuse("plain http is only allowed to this machine; use https");
  }
  return refuse("only http and https are allowed");
}

EventUploader::EventUploader(EventQueue& queue, std::string stream, std::string url, std::string apiKey,
                             UploadOptions options)
    : queue_(&queue), stream_(std::move(stream)), url_(std::move(url)), apiKey_(std::move(apiKey)), options_(options) {
  options_.batchSize = std::max<std::size_t>(options_.batchSize, 1);
  GlobalInitOnce();
}

EventUploader::~EventUploader() {
  if (inFlight_ && inFlight_->worker.joinable()) inFlight_->worker.join();
}

bool EventUploader::Busy() const { return inFlight_ != nullptr; }

void EventUploader::Poll(double now) {
  if (inFlight_) {
    if (!inFlight_->done.load(std::memory_order_acquire)) return;
    TakeUp(now);
  }
  if (now < nextAttempt_) return;
  Begin();
}

void EventUploader::TakeUp(double now) {
  inFlight_->worker.join();
  const long status = inFlight_->status;
  const std::string error = inFlight_->error;
  inFlight_.reset();
  auto sequences = std::move(inFlightSequences_);
  inFlightSequences_.clear();

  if (error.empty() && status >= 200 && status < 300) {
    if (queue_->Remove(sequences)) {
      uploaded_ += sequences.size();
      failures_ = 0;
      lastError_.clear();
      return;
    }
    // The server has the batch but the queue kept it: it goes again later, which the sequence
    // numbers let the server recognise. Better twice than never.
    lastError_ = "uploaded, but the queue could not remove the batch";
  } else {
    lastError_ = error.empty() ? "HTTP " + std::to_string(status) : error;
  }
  ++failures_;
  const double wait = std::min(options_.maxRetrySeconds, options_.firstRetrySeconds * std::pow(2.0, failures_ - 1));
  nextAttempt_ = now + wait;
  Log::Debug("analytics upload failed (" + lastError_ + "), next try in " + std::to_string(wait) + " s");
}

void EventUploader::Begin() {
  std::vector<QueuedEvent> batch = queue_->Oldest(stream_, options_.batchSize);
  if (batch.empty()) return;
  for (const auto& e : batch) inFlightSequences_.push_back(e.sequence);

  auto request = std::make_shared<Request>();
  const long timeoutMs = static_cast<long>(std::max(0.001, options_.timeoutSeconds) * 1000.0);
  // The thread gets copies only: it never touches the queue or this object.
  request->worker =
      std::thread([request = request.get(), url = url_, key = apiKey_, body = BatchToJson(batch), timeoutMs] {
        CURL* curl = curl_easy_init();
        if (!curl) {
          request->error = "could not start a request";
          request->done.store(true, std::memory_order_release);
          return;
        }
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        const std::string keyHeader = "X-Api-Key: " + key;
        if (!key.empty()) headers = curl_slist_append(headers, keyHeader.c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
        const CURLcode rc = curl_easy_perform(curl);
        if (rc == CURLE_OK) {
          curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &request->status);
        } else {
          // The generic text only: curl's detailed message names the server, which stays out of the log.
          request->error = curl_easy_strerror(rc);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        request->done.store(true, std::memory_order_release);
      });
  inFlight_ = std::move(request);
}

}  // namespace engine
