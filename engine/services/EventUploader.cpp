/*
 * Sends queued events to the server one batch at a time, driven by repeated calls to Poll. Begin
 * reads a batch without taking it from the queue and notes its sequence numbers; once the request
 * is done, TakeUp uses those numbers to remove exactly the events that were sent. A failure moves
 * nextAttempt_ into the future, and until then Poll starts nothing new.
 */
#include "engine/services/EventUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsJson.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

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
  // The parts are copied before curl_free releases them. A part that was not reached is still
  // null, which curl_free accepts.
  const std::string s = scheme ? Lower(scheme) : "";
  const std::string h = host ? Lower(host) : "";
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  if (!parsed) return refuse("not a valid URL");
  if (s == "https") return true;
  if (s == "http") {
    // curl keeps the brackets around an IPv6 host, so the loopback address is compared with them.
    if (h == "127.0.0.1" || h == "localhost" || h == "[::1]") return true;
    return refuse("plain http is only allowed to this machine; use https");
  }
  return refuse("only http and https are allowed");
}

EventUploader::EventUploader(EventQueue& queue, HttpSource http, std::string stream, std::string url,
                             std::string apiKey, UploadOptions options)
    : queue_(&queue),
      http_(std::move(http)),
      stream_(std::move(stream)),
      url_(std::move(url)),
      apiKey_(std::move(apiKey)),
      options_(options) {
  // With a batch size of 0, Oldest would return nothing and no event would ever be sent.
  options_.batchSize = std::max<std::size_t>(options_.batchSize, 1);
}

void EventUploader::Poll(double now) {
  if (inFlight_) {
    if (!inFlight_->IsDone()) return;
    TakeUp(now);
  }
  if (now < nextAttempt_) return;
  Begin();
}

void EventUploader::TakeUp(double now) {
  const HttpResponse response = inFlight_->Response();
  inFlight_.reset();
  auto sequences = std::move(inFlightSequences_);
  inFlightSequences_.clear();

  if (response.completed && response.status >= 200 && response.status < 300) {
    if (queue_->Remove(sequences)) {
      uploaded_ += sequences.size();
      // nextAttempt_ stays as it was, already in the past, so the same Poll goes straight on to
      // the next batch.
      failures_ = 0;
      lastError_.clear();
      return;
    }
    // The server has the batch but the queue kept it: it goes again later, which the sequence
    // numbers let the server recognise. Better twice than never.
    lastError_ = "uploaded, but the queue could not remove the batch";
  } else {
    lastError_ = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
  }
  ++failures_;
  // With the default options the waits are 2, 4, 8 seconds and so on up to 512 after the ninth
  // failure; the tenth would give 1024 and is held at 600.
  const double wait = std::min(options_.maxRetrySeconds, options_.firstRetrySeconds * std::pow(2.0, failures_ - 1));
  nextAttempt_ = now + wait;
  Log::Debug("analytics upload failed (" + lastError_ + "), next try in " + std::to_string(wait) + " s");
}

void EventUploader::Begin() {
  if (!http_) return;
  std::vector<QueuedEvent> batch = queue_->Oldest(stream_, options_.batchSize);
  if (batch.empty()) return;
  // inFlightSequences_ is empty here because TakeUp cleared it, so it names this batch alone.
  for (const auto& e : batch) inFlightSequences_.push_back(e.sequence);
  HttpPost post;
  post.body = BatchToJson(batch);
  if (!apiKey_.empty()) post.headers.emplace_back("X-Api-Key", apiKey_);
  inFlight_ = http_().Post(url_, std::move(post), static_cast<float>(std::max(0.001, options_.timeoutSeconds)));
}

}  // namespace engine
