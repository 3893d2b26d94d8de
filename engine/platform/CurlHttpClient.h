#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

// HEAD and POST requests on libcurl. Nothing blocks: a request only queues the transfer, and Poll()
// (called by the platform once per frame, on the main thread) moves every transfer on without waiting
// and finishes the operations whose transfers ended. A transfer whose request and operation copies are
// all gone (the routine waiting for it was stopped) is dropped on the next Poll().
//
// One policy for every request:
// - only http and https are spoken, and redirects are not followed, so what is sent goes to the
//   server named and nowhere else;
// - no proxy is ever used, whatever the environment says: a request may carry a key that a proxy must
//   not see;
// - the user agent names the game and its version;
// - timeouts that are not positive, not finite or longer than kMaxTimeoutSeconds are taken as
//   kMaxTimeoutSeconds, so no request can wait forever; connecting takes at most kConnectTimeoutSeconds
//   of that;
// - request handles are kept for the next request (a few); connections are not kept open;
// - errors are told in general words, never with the server's address, so they can go to the log.
// A header with a line break in its name or value is refused before anything is sent.
class CurlHttpClient : public HttpClient {
 public:
  static constexpr float kMaxTimeoutSeconds = 60.0f;
  static constexpr float kConnectTimeoutSeconds = 10.0f;

  CurlHttpClient();
  ~CurlHttpClient() override;  // operations still waiting finish as failed
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequest Head(const std::string& url, float timeoutSeconds) override;
  HttpRequest Post(const std::string& url, HttpPost post, float timeoutSeconds) override;
  void Poll() override;

  // Transfers still held by the client.
  int InFlight() const { return static_cast<int>(transfers_.size()); }

 private:
  struct Transfer;
  HttpRequest Start(const std::string& url, float timeoutSeconds, std::unique_ptr<Transfer> t);
  void Release(Transfer& t);

  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<void*> idle_;  // CURL* handles reset for the next request
};

}  // namespace engine
