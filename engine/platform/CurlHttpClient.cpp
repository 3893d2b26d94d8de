/*
 * Runs HTTP requests as transfers on one curl multi handle. Head and Post each build a Transfer
 * and pass it to Start, which sets up an easy handle, queues it and hands back a request sharing
 * the response object. Poll then drives the queue, fills in the responses, finishes the operations
 * and gives handles back through Release. A Transfer whose easy handle is null is done with, and
 * Poll erases it.
 */
#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Handles kept for later requests: the game sends a request now and then, never many at once.
constexpr std::size_t kIdleHandles = 4;

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

// The once flag is shared by all clients, so constructing a second one does not initialise curl
// again.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Values in range pass unchanged: 5 stays 5, while 0, -1, NaN and 75 all become 60.
float BoundedSeconds(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f || seconds > CurlHttpClient::kMaxTimeoutSeconds) {
    return CurlHttpClient::kMaxTimeoutSeconds;
  }
  return seconds;
}

// Never yields 0, which curl would read as "no timeout set": 0.0004 s rounds to 0 ms and is raised
// to 1.
long Milliseconds(float seconds) { return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0f))); }

// The full byte count must be returned, since curl takes any smaller number as a write error and
// fails the transfer.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// A line break would start another header, and a null character would cut the line short when it
// is passed on as a C string. Empty text passes, so Post checks for an empty name itself.
bool IsHeaderText(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

// Lives on the heap behind a unique_ptr because curl keeps raw pointers to it and to its body; its
// address must hold while the transfers_ vector grows or is compacted.
struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  // Weak, so that the client does not itself keep an abandoned operation alive; expiry is how Poll
  // notices one.
  std::weak_ptr<AsyncOperationState> watch;
  std::shared_ptr<HttpResponse> response = std::make_shared<HttpResponse>();
  bool post = false;
  std::string body;  // curl reads the body from here while the transfer runs
  curl_slist* headers = nullptr;
};

CurlHttpClient::CurlHttpClient() {
  GlobalInit();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& t : transfers_) {
    if (auto state = t->watch.lock()) {
      t->response->connectionError = true;
      t->response->error = "the HTTP client was closed";
      AsyncOperation::Finish(*state, false, t->response->error);
    }
    Release(*t);
  }
  transfers_.clear();
  // Runs after the loop above, because Release may have added handles to idle_.
  for (void* easy : idle_) curl_easy_cleanup(static_cast<CURL*>(easy));
  idle_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

// Leaves easy null, the mark that the erase steps in Poll look for. Calling it again, or on a
// transfer that never got a handle, does no harm.
void CurlHttpClient::Release(Transfer& t) {
  curl_slist_free_all(t.headers);
  t.headers = nullptr;
  if (!t.easy) return;
  if (multi_) curl_multi_remove_handle(Multi(multi_), t.easy);
  if (idle_.size() < kIdleHandles) {
    // Clears the options, among them the pointers into this Transfer, before another request takes
    // the handle.
    curl_easy_reset(t.easy);
    idle_.push_back(t.easy);
  } else {
    curl_easy_cleanup(t.easy);
  }
  t.easy = nullptr;
}

HttpRequest CurlHttpClient::Head(const std::string& url, float timeoutSeconds) {
  return Start(url, timeoutSeconds, std::make_unique<Transfer>());
}

HttpRequest CurlHttpClient::Post(const std::string& url, HttpPost post, float timeoutSeconds) {
  auto t = std::make_unique<Transfer>();
  t->post = true;
  t->body = std::move(post.body);
  auto refuse = [&](const char* why) {
    t->response->connectionError = true;
    t->response->error = why;
    AsyncOperation op = AsyncOperation::Make();
    op.Finish(false, why);
    curl_slist_free_all(t->headers);
    return HttpRequest(op, t->response);
  };
  // Added to the list so that the content type goes through the same checks as the other headers.
  post.headers.emplace_back("Content-Type", post.contentType);
  for (const auto& [name, value] : post.headers) {
    if (name.empty() || !IsHeaderText(name) || name.find(':') != std::string::npos || !IsHeaderText(value)) {
      return refuse("a request header holds a line break or is malformed");
    }
    const std::string line = name + ": " + value;
    // On failure curl returns null and leaves the old list intact, so the result is held apart
    // until checked; otherwise refuse could not free the list.
    curl_slist* more = curl_slist_append(t->headers, line.c_str());
    if (!more) return refuse("out of memory");
    t->headers = more;
  }
  return Start(url, timeoutSeconds, std::move(t));
}

HttpRequest CurlHttpClient::Start(const std::string& url, float timeoutSeconds, std::unique_ptr<Transfer> t) {
  std::shared_ptr<HttpResponse> response = t->response;
  AsyncOperation op = AsyncOperation::Make();
  // Usable only while t still owns the transfer, so every failure return comes before the move
  // into transfers_.
  auto failNow = [&](std::string error) {
    response->connectionError = true;
    response->error = std::move(error);
    op.Finish(false, response->error);
    Release(*t);
    return HttpRequest(op, response);
  };
  if (!multi_) return failNow("the HTTP client could not start");
  if (url.empty()) return failNow("no URL");

  if (!idle_.empty()) {
    t->easy = static_cast<CURL*>(idle_.back());
    idle_.pop_back();
  } else {
    t->easy = curl_easy_init();
  }
  if (!t->easy) return failNow("the HTTP client could not start a request");
  t->watch = op.Watch();
  const float seconds = BoundedSeconds(timeoutSeconds);
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(seconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(std::min(seconds, kConnectTimeoutSeconds)));
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty proxy switches proxies off, the ones named by http_proxy and the like included.
  curl_easy_setopt(e, CURLOPT_PROXY, "");
  // Requests come now and then: an idle connection kept open would only hold a server socket.
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "swingrun/" SWINGRUN_VERSION);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (t->post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    // With the size given, curl does not look for a terminating null, so a body may contain null
    // bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  } else {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  }
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK)
    return failNow("the HTTP client could not queue the request");
  transfers_.push_back(std::move(t));
  return HttpRequest(op, response);
}

void CurlHttpClient::Poll() {
  if (!multi_) return;
  // Nobody waits for these any more: drop them before spending work on them.
  for (auto& t : transfers_) {
    if (t->watch.expired()) Release(*t);
  }
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
  if (transfers_.empty()) return;

  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    // Copied out now because the message is no longer valid once Release removes the handle from
    // the multi handle.
    const CURLcode code = msg->data.result;
    HttpResponse& r = *t->response;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (code == CURLE_OK) {
      r.completed = true;
      // An answer with an error status still counts as completed: 404 sets completed and
      // protocolError, and the operation fails with "HTTP status 404". A 302 is not followed and
      // counts as success.
      r.protocolError = status >= 400;
      if (r.protocolError) r.error = "HTTP status " + std::to_string(status);
    } else {
      r.connectionError = true;
      // The general text only: curl's detailed message names the server.
      r.error = curl_easy_strerror(code);
    }
    if (auto state = t->watch.lock()) AsyncOperation::Finish(*state, !r.connectionError && !r.protocolError, r.error);
    Release(*t);
  }
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
}

}  // namespace engine
