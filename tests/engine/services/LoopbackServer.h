#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

// A server on 127.0.0.1 at a port the system picks. Each POST to /batch is recorded and answered with
// the status set at the time; while `Hold()` is on, answers wait until the server goes away (for
// timeouts).
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post("/batch", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      bodies_.push_back(req.body);
      keys_.push_back(req.get_header_value("X-Api-Key"));
      released_.wait(lock, [this] { return !hold_; });
      res.status = status_;
      if (!script_.empty()) {
        res.status = script_.front();
        script_.pop_front();
      }
      res.set_content("{}", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the listening loop has begun is lost and the loop then never ends: wait for it.
    for (int i = 0; i < 5000 && port_ > 0 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~LoopbackServer() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/batch"; }
  void Status(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  void Hold() {
    std::lock_guard lock(mutex_);
    hold_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      hold_ = false;
    }
    released_.notify_all();
  }
  // The statuses of the next answers, in order; then `Status` again.
  void Answers(std::initializer_list<int> statuses) {
    std::lock_guard lock(mutex_);
    script_.assign(statuses);
  }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  std::vector<std::string> Keys() {
    std::lock_guard lock(mutex_);
    return keys_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::string> bodies_;
  std::vector<std::string> keys_;
  std::deque<int> script_;
  int status_ = 200;
  bool hold_ = false;
};

// A port nobody listens on: bound to learn a free number, then closed again.
inline int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ADD_FAILURE() << "no free loopback port";
  }
  close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace services_test
