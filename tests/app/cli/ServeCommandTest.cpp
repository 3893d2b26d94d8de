#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A browser build's folder: a page, a .wasm, a content-hashed script with its precompressed copies,
// and a file outside the folder that links inside it point at.
class Serve : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    site = scratch / "web";
    fs::create_directories(site / "sub");
    fs::create_directories(scratch / "private");
    std::ofstream(site / "index.html") << "<!doctype html><title>swingrun</title>";
    std::ofstream(site / "swingrun.wasm", std::ios::binary) << std::string("\0asm\1\0\0\0", 8);
    std::ofstream(site / "swingrun.0123abcd.js") << "plain script";
    std::ofstream(site / "swingrun.0123abcd.js.gz") << "gzip script";
    std::ofstream(site / "swingrun.0123abcd.js.br") << "brotli script";
    std::ofstream(site / "only-gzip.js") << "plain";
    std::ofstream(site / "only-gzip.js.gz") << "gzip";
    std::ofstream(site / "sub" / "inside.txt") << "inside";
    std::ofstream(scratch / "secret.txt") << "outside the folder";
    std::ofstream(scratch / "private" / "key.txt") << "outside the folder";
    fs::create_symlink(scratch / "secret.txt", site / "secret.txt");
    fs::create_symlink(scratch / "private", site / "private");
    fs::create_symlink("sub/inside.txt", site / "alias.txt");
    // The outside file's precompressed copy must not be reached through a link either.
    fs::create_symlink(scratch / "secret.txt", site / "only-gzip.js.br");
  }

  // Starts `swingrun serve` on a free port of 127.0.0.1 with `extra` options; returns the port.
  int Start(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"serve", "--dir", site.string(), "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    server = std::make_unique<ChildProcess>(SWINGRUN_EXE, args, std::map<std::string, std::string>{}, scratch.string());
    if (!server->WaitForOutput("(Ctrl+C stops)")) {
      ADD_FAILURE() << server->Out() << server->Err();
      return -1;
    }
    const std::string out = server->Out();
    const auto at = out.find("http://127.0.0.1:");
    if (at == std::string::npos) {
      ADD_FAILURE() << out;
      return -1;
    }
    return std::stoi(out.substr(at + 17));
  }

  void TearDown() override {
    if (!server) return;
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(10s), 0) << server->Err();
  }

  testing_support::TempFolder folder;
  fs::path scratch, site;
  std::unique_ptr<ChildProcess> server;
};

// A TCP connection from a loopback address of our choosing (127.0.0.1, 127.0.0.2, ...) to the server.
int Connect(int port, const char* from, int receive_buffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (receive_buffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Reads until the peer closes, `want` bytes came, or `limit` passes; the bytes read.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds limit, std::size_t want = std::string::npos) {
  std::string got;
  const auto end = Clock::now() + limit;
  char buffer[65536];
  while (got.size() < want) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// True when the peer has closed the connection (or reset it) within `limit`.
bool ClosedWithin(int fd, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  char buffer[4096];
  while (Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
    }
  }
  return false;
}

struct Answer {
  int status = 0;
  std::string head;
  std::string body;
  std::string Header(const std::string& name) const {
    const auto at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    const auto from = at + name.size() + 4;
    return head.substr(from, head.find("\r\n", from) - from);
  }
};

// One request on a connection of its own, closed after the answer.
Answer Get(int port, const std::string& path, const std::string& headers = "", const char* from = "127.0.0.1") {
  Answer answer;
  const int fd = Connect(port, from);
  if (fd < 0) return answer;
  SendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n" + headers + "\r\n");
  const std::string raw = ReadUntilClosed(fd, 5s);
  ::close(fd);
  const auto end = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return answer;
  answer.status = std::stoi(raw.substr(9, 3));
  answer.head = raw.substr(0, end + 2);
  answer.body = raw.substr(end + 4);
  return answer;
}

TEST_F(Serve, ServesTheBuildOnLoopbackAndStopsCleanlyOnSigterm) {
  const int port = Start();
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);  // a client that keeps its connection alive
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  auto page = client.Get("/");
  ASSERT_TRUE(page) << "no answer from the server";
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<title>swingrun</title>"), std::string::npos);
  auto wasm = client.Get("/swingrun.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");  // browsers compile it only so
  EXPECT_EQ(wasm->body.size(), 8u);
  auto missing = client.Get("/nothing-here.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);

  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(10s), 0) << server->Err();
  EXPECT_NE(server->Out().find("stopped"), std::string::npos);
  server.reset();
}

TEST_F(Serve, ServesOnlyFilesWhoseRealPathLiesInsideTheFolder) {
  const int port = Start();
  ASSERT_GT(port, 0);
  struct Case {
    const char* path;
    int status;
  } cases[] = {
      {"/sub/inside.txt", 200},
      {"/alias.txt", 200},                     // a link that stays inside
      {"/sub/", 404},                          // a folder without a page
      {"/secret.txt", 404},                    // a link to a file outside
      {"/private/key.txt", 404},               // through a link to a folder outside
      {"/../secret.txt", 400},                 // climbing out
      {"/sub/%2e%2e/%2e%2e/secret.txt", 400},  // climbing out, escaped
      {"/sub%2f..%2f..%2fsecret.txt", 400},
      {"/index.html%00.txt", 400},
      {"index.html", 400},
  };
  for (const Case& c : cases) {
    const Answer a = Get(port, c.path);
    EXPECT_EQ(a.status, c.status) << c.path;
    EXPECT_EQ(a.body.find("outside the folder"), std::string::npos) << c.path;
  }
  // Asking for the plain file must not hand out a precompressed copy that links outside either.
  const Answer a = Get(port, "/only-gzip.js", "Accept-Encoding: br\r\n");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body, "plain");
}

TEST_F(Serve, SendsThePrecompressedCopyTheClientTakes) {
  const int port = Start();
  ASSERT_GT(port, 0);
  struct Case {
    const char* path;
    const char* accept;
    const char* body;
    const char* encoding;
  } cases[] = {
      {"/swingrun.0123abcd.js", "gzip, deflate, br", "brotli script", "br"},
      {"/swingrun.0123abcd.js", "gzip", "gzip script", "gzip"},
      {"/swingrun.0123abcd.js", "br;q=0, gzip", "gzip script", "gzip"},
      {"/swingrun.0123abcd.js", "br;q=0.5, gzip;q=0.8", "gzip script", "gzip"},
      {"/swingrun.0123abcd.js", "*", "brotli script", "br"},
      {"/swingrun.0123abcd.js", "identity", "plain script", ""},
      {"/swingrun.0123abcd.js", "", "plain script", ""},
      {"/only-gzip.js", "br, gzip", "gzip", "gzip"},
  };
  for (const Case& c : cases) {
    const std::string accept = *c.accept ? std::string("Accept-Encoding: ") + c.accept + "\r\n" : "";
    const Answer a = Get(port, c.path, accept);
    EXPECT_EQ(a.status, 200) << c.path << " " << c.accept;
    EXPECT_EQ(a.body, c.body) << c.accept;
    EXPECT_EQ(a.Header("Content-Encoding"), c.encoding) << c.accept;
    EXPECT_EQ(a.Header("Content-Type"), "text/javascript; charset=utf-8") << c.accept;
    EXPECT_EQ(a.Header("Vary"), "Accept-Encoding");
  }
}

TEST_F(Serve, CachesHashedFilesForAYearAndRevalidatesThePage) {
  const int port = Start();
  ASSERT_GT(port, 0);
  const Answer hashed = Get(port, "/swingrun.0123abcd.js");
  EXPECT_EQ(hashed.Header("Cache-Control"), "public, max-age=31536000, immutable");
  const Answer page = Get(port, "/");
  EXPECT_EQ(page.Header("Cache-Control"), "no-cache");
  const std::string tag = page.Header("ETag");
  ASSERT_FALSE(tag.empty());
  const Answer again = Get(port, "/", "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  // Each encoding has a tag of its own, so a cache never answers one with the other.
  EXPECT_NE(Get(port, "/swingrun.0123abcd.js", "Accept-Encoding: br\r\n").Header("ETag"), hashed.Header("ETag"));
  // A changed page is sent again.
  std::ofstream(site / "index.html") << "<!doctype html><title>swingrun 2</title>";
  EXPECT_EQ(Get(port, "/", "If-None-Match: " + tag + "\r\n").status, 200);
}

TEST_F(Serve, SlowClientsOnOneAddressHoldNobodyElseUp) {
  const int port = Start({"--read-timeout", "2", "--per-address", "8"});
  ASSERT_GT(port, 0);
  // Forty connections from 127.0.0.1 that dribble a request a byte at a time and never finish it.
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) {
    const int fd = Connect(port, "127.0.0.1");
    ASSERT_GE(fd, 0);
    SendAll(fd, "GET / HTTP/1.1\r\nX-Slow: ");
    slow.push_back(fd);
  }
  std::atomic<bool> dribbling{true};
  std::thread dribble([&] {
    while (dribbling) {
      for (int fd : slow) SendAll(fd, "a");
      std::this_thread::sleep_for(100ms);
    }
  });
  // A well-behaved client on another address is answered at once, again and again.
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    const Answer a = Get(port, "/", "", "127.0.0.2");
    EXPECT_EQ(a.status, 200);
    EXPECT_LT(Clock::now() - start, 1s);
  }
  // The address holds at most 8 connections: the others were turned away at once.
  int turned_away = 0;
  for (int fd : slow) turned_away += ClosedWithin(fd, 10ms) ? 1 : 0;
  EXPECT_EQ(turned_away, 32);
  // And the 8 it holds are closed when their request has not come whole in 2 s, however they dribble.
  int closed = 0;
  for (int fd : slow) closed += ClosedWithin(fd, 3s) ? 1 : 0;
  EXPECT_EQ(closed, 40);
  dribbling = false;
  dribble.join();
  for (int fd : slow) ::close(fd);
  // Then the address is welcome again.
  EXPECT_EQ(Get(port, "/").status, 200);
}

TEST_F(Serve, AReaderThatStallsIsCutOnlyAfterTheWriteTimeout) {
  // A file much larger than what the sockets' buffers hold, so that the answer waits on the reader.
  const std::size_t size = 48u << 20;
  std::ofstream(site / "big.data").close();
  fs::resize_file(site / "big.data", size);
  const int port = Start({"--write-timeout", "2"});
  ASSERT_GT(port, 0);
  auto fetch_after_stall = [port](std::chrono::milliseconds stall) {
    const int fd = Connect(port, "127.0.0.1", 64 * 1024);
    SendAll(fd, "GET /big.data HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n");
    std::this_thread::sleep_for(stall);
    const std::string got = ReadUntilClosed(fd, 30s);
    ::close(fd);
    return got.size() > got.find("\r\n\r\n") + 4 ? got.size() - got.find("\r\n\r\n") - 4 : 0;
  };
  EXPECT_EQ(fetch_after_stall(1s), size);  // a stall shorter than the timeout is waited out
  EXPECT_LT(fetch_after_stall(4s), size);  // a longer one ends the answer
}

TEST_F(Serve, RefusesAPortInUse) {
  const int port = Start();
  ASSERT_GT(port, 0);
  const Outcome r =
      RunToEnd(SWINGRUN_EXE, {"serve", "--dir", site.string(), "--port", std::to_string(port)}, {}, scratch.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("is in use"), std::string::npos) << r.err;
  EXPECT_EQ(Get(port, "/").status, 200);  // the first one still serves
}

TEST_F(Serve, RefusesAFolderWithoutABrowserBuild) {
  const Outcome r = RunToEnd(SWINGRUN_EXE, {"serve", "--dir", (scratch / "nothing").string()}, {}, scratch.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no browser build in"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("make web"), std::string::npos) << r.err;
}

TEST_F(Serve, RefusesABadPortOrHost) {
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"}, {"--host", "example.org"}, {"--host", "10.1.2"}, {"--per-address", "0"}};
  for (const auto& extra : bad) {
    std::vector<std::string> args = {"serve", "--dir", site.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome r = RunToEnd(SWINGRUN_EXE, args, {}, scratch.string());
    EXPECT_NE(r.code, 0) << extra[0] << " " << extra[1];
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
