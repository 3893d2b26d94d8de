#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

struct HttpResponse {
  bool completed = false;        // an answer came back
  bool connectionError = false;  // no connection, refused, timed out, or the request was refused here
  bool protocolError = false;    // an answer with an error status (4xx, 5xx)
  long status = 0;
  std::string error;  // why it failed, in general words: never the server's address
};

// What a POST sends: the body with its type, and extra headers (an API key, say).
struct HttpPost {
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

// A request in flight: a routine waits for `Operation()`, then reads `Response()`. Dropping every
// copy of the request releases it.
class HttpRequest {
 public:
  HttpRequest() = default;
  HttpRequest(AsyncOperation op, std::shared_ptr<HttpResponse> response)
      : op_(std::move(op)), response_(std::move(response)) {}

  const AsyncOperation& Operation() const { return op_; }
  const HttpResponse& Response() const {
    static const HttpResponse none;
    return response_ ? *response_ : none;
  }
  bool IsDone() const { return op_.IsDone(); }

 private:
  AsyncOperation op_;
  std::shared_ptr<HttpResponse> response_;
};

// Non-blocking HTTP, driven by the frame: the work runs in the background, its result is taken up on
// the main thread inside a frame (Poll). Every request of the game goes through here, under one
// policy (see CurlHttpClient).
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpRequest Head(const std::string& url, float timeoutSeconds) = 0;
  virtual HttpRequest Post(const std::string& url, HttpPost post, float timeoutSeconds) = 0;
  virtual void Poll() = 0;
};

}  // namespace engine
