/*
 * Sends HTTP requests through the browser's fetch without blocking. Start() checks a request,
 * hands it to the browser and keeps a Transfer alive for it; OnEnd() only notes the outcome there.
 * The caller's operation is finished later, by Poll(), so Poll() has to be called regularly or no
 * started request ever completes. Requests refused up front are finished at once and never reach
 * Poll().
 */
#include "web/src/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace web {

namespace {

// A line break in a header could start another header, and a null character would cut the text
// short when it is passed on as a C string.
bool IsHeaderText(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool IsHttpUrl(const std::string& url) {
  auto starts = [&](const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

// Owns what the browser is given pointers to, so it must stay at one address until the fetch is
// closed.
struct FetchHttpClient::Transfer {
  std::shared_ptr<engine::HttpResponse> response = std::make_shared<engine::HttpResponse>();
  std::weak_ptr<engine::AsyncOperationState> watch;
  std::string body;
  std::vector<std::string> headerText;  // name, value, name, value...
  std::vector<const char*> headers;     // into headerText, null-terminated
  emscripten_fetch_t* fetch = nullptr;
  bool ended = false;
};

namespace {

// Runs for success and failure alike. Status 0 means that no answer came; a 404 is a completed
// answer and a protocol error at once.
void OnEnd(emscripten_fetch_t* fetch) {
  auto* t = static_cast<FetchHttpClient::Transfer*>(fetch->userData);
  engine::HttpResponse& r = *t->response;
  r.status = fetch->status;
  if (fetch->status == 0) {
    r.connectionError = true;
    r.error = "the server could not be reached";
  } else {
    r.completed = true;
    if (fetch->status >= 400) {
      r.protocolError = true;
      r.error = "the server answered with status " + std::to_string(fetch->status);
    }
  }
  t->ended = true;
}

}  // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
  for (auto& t : transfers_) {
    if (t->fetch) emscripten_fetch_close(t->fetch);
    // Waiting callers get a failure instead of an operation that never ends.
    if (auto state = t->watch.lock()) engine::AsyncOperation::Finish(*state, false, "the HTTP client was closed");
  }
}

engine::HttpRequest FetchHttpClient::Head(const std::string& url, float timeoutSeconds) {
  return Start("HEAD", url, nullptr, timeoutSeconds);
}

engine::HttpRequest FetchHttpClient::Post(const std::string& url, engine::HttpPost post, float timeoutSeconds) {
  return Start("POST", url, &post, timeoutSeconds);
}

engine::HttpRequest FetchHttpClient::Start(const char* method, const std::string& url, engine::HttpPost* post,
                                           float timeoutSeconds) {
  auto t = std::make_unique<Transfer>();
  engine::AsyncOperation op = engine::AsyncOperation::Make();
  // The response is shared with the returned request, so it outlives the Transfer dropped here.
  auto refuse = [&](const char* why) {
    t->response->connectionError = true;
    t->response->error = why;
    op.Finish(false, why);
    return engine::HttpRequest(op, t->response);
  };
  if (!IsHttpUrl(url)) return refuse("only http and https are spoken");
  if (post) {
    post->headers.emplace_back("Content-Type", post->contentType);
    for (const auto& [name, value] : post->headers) {
      if (name.empty() || !IsHeaderText(name) || name.find(':') != std::string::npos || !IsHeaderText(value)) {
        return refuse("a request header holds a line break or is malformed");
      }
      t->headerText.push_back(name);
      t->headerText.push_back(value);
    }
    t->body = std::move(post->body);
  }
  // Pointers are taken only once all strings are in place, since a growing vector would move them
  // and leave earlier pointers dangling.
  for (const auto& s : t->headerText) t->headers.push_back(s.c_str());
  t->headers.push_back(nullptr);

  // Written as a negated comparison so that NaN is caught too; zero, negative, endless and
  // overlong timeouts all become the maximum.
  if (!(timeoutSeconds > 0.0f) || !std::isfinite(timeoutSeconds) || timeoutSeconds > kMaxTimeoutSeconds) {
    timeoutSeconds = kMaxTimeoutSeconds;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, method, sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::lround(timeoutSeconds * 1000.0f));
  attr.onsuccess = OnEnd;
  attr.onerror = OnEnd;
  attr.userData = t.get();
  // The terminator is always there, so a size of 1 means no headers.
  attr.requestHeaders = t->headers.size() > 1 ? t->headers.data() : nullptr;
  if (post) {
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
  }
  // Only a weak reference is kept, so that Poll() can tell when nobody holds the operation any
  // more.
  t->watch = op.Watch();
  t->fetch = emscripten_fetch(&attr, url.c_str());
  if (!t->fetch) return refuse("the request could not be started");
  engine::HttpRequest request(op, t->response);
  transfers_.push_back(std::move(t));
  return request;
}

void FetchHttpClient::Poll() {
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = **it;
    auto state = t.watch.lock();
    // A transfer stays only while it is running and somebody still waits for it; an abandoned one
    // is closed early.
    if (!t.ended && state) {
      ++it;
      continue;
    }
    if (state)
      engine::AsyncOperation::Finish(*state, !t.response->connectionError && !t.response->protocolError,
                                     t.response->error);
    // Closing a fetch still under way aborts it; its callbacks do not run after that.
    if (t.fetch) emscripten_fetch_close(t.fetch);
    it = transfers_.erase(it);
  }
}

}  // namespace web
