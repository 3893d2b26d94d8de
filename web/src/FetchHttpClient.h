#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace web {

// HEAD and POST requests through the browser's fetch. A request only starts the fetch; the browser
// answers between frames, and Poll() (once per frame, on the main thread) finishes the operations whose
// answers came. The policy is the desktop client's where a page can keep it: only http and https,
// redirects are not followed past the origin the browser allows, timeouts are bounded
// (kMaxTimeoutSeconds), errors are told in general words without the server's address. A header with
// a line break is refused before anything is sent. The browser itself picks the user agent and any
// proxy.
class FetchHttpClient : public engine::HttpClient {
 public:
  static constexpr float kMaxTimeoutSeconds = 60.0f;

  FetchHttpClient();
  ~FetchHttpClient() override;  // fetches still under way are closed and their operations fail
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  engine::HttpRequest Head(const std::string& url, float timeoutSeconds) override;
  engine::HttpRequest Post(const std::string& url, engine::HttpPost post, float timeoutSeconds) override;
  void Poll() override;

  int InFlight() const { return static_cast<int>(transfers_.size()); }

  struct Transfer;

 private:
  engine::HttpRequest Start(const char* method, const std::string& url, engine::HttpPost* post, float timeoutSeconds);

  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace web
