#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long TimeoutMs(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f || seconds > CurlHttpClient::kMaxTimeoutSeconds) {
    seconds = CurlHttpClient::kMaxTimeoutSeconds;
  }
  return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0f)));
}

// The user's own no-proxy list, with loopback always added.
std::string NoProxyList() {
  std::string list;
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) {
      list = v;
      break;
    }
  }
  if (!list.empty()) list += ',';
  return list + "localhost,127.0.0.1,::1";
}

void Finish(AsyncOperationState& state, bool ok, std::string error) {
  if (state.done) return;
  state.done = true;
  state.failed = !ok;
  state.progress = 1.0f;
  state.error = std::move(error);
}

}  // namespace

struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  std::weak_ptr<AsyncOperationState> watch;
  std::shared_ptr<HttpResponse> response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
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
      Finish(*state, false, t->response->error);
    }
    Release(*t);
  }
  transfers_.clear();
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

void CurlHttpClient::Release(Transfer& t) {
  if (!t.easy) return;
  if (multi_) curl_multi_remove_handle(Multi(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

HttpRequest CurlHttpClient::Head(const std::string& url, float timeoutSeconds) {
  auto response = std::make_shared<HttpResponse>();
  AsyncOperation op = AsyncOperation::Make();
  auto failNow = [&](std::string error) {
    response->connectionError = true;
    response->error = std::move(error);
    op.Finish(false, response->error);
    return HttpRequest(op, response);
  };
  if (!multi_) return failNow("the HTTP client could not start");
  if (url.empty()) return failNow("no URL");

  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return failNow("the HTTP client could not start a request");
  t->watch = op.Watch();
  t->response = response;
  static const std::string noProxy = NoProxyList();
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMs(timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // A probe runs now and then: an idle connection kept open would only hold a server socket.
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "swingrun/" SWINGRUN_VERSION);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
    Release(*t);
    return failNow("the HTTP client could not queue the request");
  }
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
    const CURLcode code = msg->data.result;
    HttpResponse& r = *t->response;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (code == CURLE_OK) {
      r.completed = true;
      r.protocolError = status >= 400;
      if (r.protocolError) r.error = "HTTP status " + std::to_string(status);
    } else {
      r.connectionError = true;
      r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
    }
    if (auto state = t->watch.lock()) Finish(*state, !r.connectionError && !r.protocolError, r.error);
    Release(*t);
  }
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
}

}  // namespace engine
