#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace engine {

// HEAD requests on libcurl. Nothing blocks: Head() only queues the transfer, and Poll() (called by the
// platform once per frame, on the main thread) moves every transfer on without waiting and finishes
// the operations whose transfers ended. A transfer whose request and operation copies are all gone
// (the routine waiting for it was stopped) is dropped on the next Poll().
//
// Only http and https are spoken, redirects are not followed, and loopback addresses never go through
// a proxy. Timeouts that are not positive, not finite or longer than kMaxTimeoutSeconds are taken as
// kMaxTimeoutSeconds, so no request can wait forever.
class CurlHttpClient : public HttpClient {
 public:
  static constexpr float kMaxTimeoutSeconds = 60.0f;

  CurlHttpClient();
  ~CurlHttpClient() override;  // operations still waiting finish as failed
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequest Head(const std::string& url, float timeoutSeconds) override;
  void Poll() override;

  // Transfers still held by the client.
  int InFlight() const { return static_cast<int>(transfers_.size()); }

 private:
  struct Transfer;
  void Release(Transfer& t);

  void* multi_ = nullptr;  // CURLM*, kept out of this header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
