#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/SilentServer.h"

// Servers on 127.0.0.1 with ephemeral ports, for the HTTP client tests. Nothing leaves the machine.

inline std::string LoopbackUrl(int port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Answers /ok with 200 and a POST to /post with 201 (/fail with 500), recording what was posted; every
// other path gets the server's 404.
class AnsweringServer {
 public:
  struct Posted {
    std::string body;
    std::string contentType;
    std::string userAgent;
    std::string key;  // the X-Api-Key header
  };

  AnsweringServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    auto record = [this](const httplib::Request& req, httplib::Response& res, int status) {
      std::lock_guard lock(mutex_);
      posted_.push_back({req.body, req.get_header_value("Content-Type"), req.get_header_value("User-Agent"),
                         req.get_header_value("X-Api-Key")});
      res.status = status;
    };
    server_.Post("/post", [record](const httplib::Request& req, httplib::Response& res) { record(req, res, 201); });
    server_.Post("/fail", [record](const httplib::Request& req, httplib::Response& res) { record(req, res, 500); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the listening loop has begun is lost and the loop then never ends: wait for it.
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~AnsweringServer() {
    server_.stop();
    thread_.join();
  }
  int Port() const { return port_; }
  std::vector<Posted> PostedRequests() {
    std::lock_guard lock(mutex_);
    return posted_;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Posted> posted_;
};

using testing_support::SilentServer;

// A port that was just free: connecting to it is refused.
inline int ClosedPort() {
  SilentServer probe;
  return probe.Port();
}
