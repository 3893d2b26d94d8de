/*
 * Tests the internet probe against real sockets on the loopback address, with no outside network.
 * A local HTTP server supplies fixed status codes, and a socket that accepts connections but never
 * replies supplies silence, or a refused port once it is closed. The probe runs as a coroutine on
 * a host component, so its answer arrives through a callback while the test ticks the engine. One
 * test builds its own engine without an HTTP client.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Platform.h"
#include "game/util/CoroutineTemplate.h"

namespace {

// Answers /ok with 200, /moved with 301 and anything else with 404, on 127.0.0.1.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.status = 301; });
    // Binding before the thread starts means the port is known by the time Url() is called. The
    // system picks a free one, so tests running side by side don't collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop asked for before the server runs would be missed and the join would hang.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    // stop() makes listen_after_bind() return, which lets the join finish. The join must happen
    // here, because destroying a std::thread that is still joinable terminates the program.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
};

// A socket that listens but never answers; closed, its port refuses connections.
class MuteSocket {
 public:
  MuteSocket() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // The zeroed address asks for port 0, so the kernel chooses a free port and getsockname reads
    // it back. If a step fails, port_ stays 0.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && listen(fd_, 8) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~MuteSocket() { close(fd_); }
  // Each object owns its descriptor; a copy would close the same one twice.
  MuteSocket(const MuteSocket&) = delete;
  MuteSocket& operator=(const MuteSocket&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct Host : engine::Component {};

class ConnectionProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { e.GetSystem<engine::Platform>().SetHttp(std::make_unique<engine::CurlHttpClient>()); }

  // Runs frames until the probe answers; the wall-clock bound only keeps a broken test from hanging.
  std::optional<bool> Probe(const std::string& url, int timeout = 5) {
    std::optional<bool> answer;
    CoroutineTemplate::CheckInternetConnection(
        host, [&](bool ok) { answer = ok; }, timeout, url);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer && std::chrono::steady_clock::now() < end) {
      e.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Still empty if the time bound ran out. An empty optional equals neither true nor false, so a
    // missing answer fails both kinds of expectation.
    return answer;
  }

  engine::Engine e;
  Host& host = e.CreateObject("host").AddComponent<Host>();
  LocalServer server;
};

TEST_F(ConnectionProbeTest, AnAnswerOf200IsOnline) { EXPECT_EQ(Probe(server.Url("/ok")), true); }

TEST_F(ConnectionProbeTest, OtherAnswersAreOffline) {
  EXPECT_EQ(Probe(server.Url("/missing")), false);
  EXPECT_EQ(Probe(server.Url("/moved")), false);
}

TEST_F(ConnectionProbeTest, ARefusedConnectionIsOffline) {
  std::string url;
  {
    // The inner scope closes the socket before the probe runs, leaving a port number that was just
    // valid but has no listener.
    MuteSocket closed;
    url = closed.Url();
  }
  EXPECT_EQ(Probe(url), false);
}

TEST_F(ConnectionProbeTest, NoAnswerWithinTheTimeoutIsOffline) {
  // The kernel completes the TCP handshake from the listen backlog, so the connection succeeds and
  // only the HTTP reply is missing. That separates this case from a refused connection.
  MuteSocket mute;
  EXPECT_EQ(Probe(mute.Url(), 1), false);
}

TEST_F(ConnectionProbeTest, AStoppedProbeNeverAnswers) {
  MuteSocket mute;
  bool called = false;
  auto item = CoroutineTemplate::CheckInternetConnection(
      host, [&](bool) { called = true; }, 1, mute.Url());
  // A few frames get the probe under way before it is stopped. The 1.5 seconds that follow exceed
  // its 1-second timeout, so a late offline report would show up too.
  e.RunFrames(3);
  item->Stop();
  e.RunSeconds(1.5f);
  EXPECT_FALSE(called);
}

TEST(ConnectionProbeOffline, WithoutAnHttpClientTheProbeSaysOffline) {
  engine::Engine e;
  auto& host = e.CreateObject().AddComponent<Host>();
  std::optional<bool> answer;
  // SetHttp is not called on this engine, and the default URL and timeout are used. The false has
  // to come within two frames.
  CoroutineTemplate::CheckInternetConnection(host, [&](bool ok) { answer = ok; });
  e.RunFrames(2);
  EXPECT_EQ(answer, false);
}

}  // namespace
