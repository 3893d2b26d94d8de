#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app {

// What the static file server serves and how long it waits for whom.
struct StaticServerOptions {
  std::filesystem::path root;  // only files whose real path lies inside it are served
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free one
  // A whole request (its line and headers) must arrive within this time from when the server starts
  // waiting for it; a keep-alive connection idle for as long is closed too.
  std::chrono::milliseconds read_timeout{10000};
  // A response whose reader takes no byte for this long is cut off; a slower link is never cut.
  std::chrono::milliseconds write_stall{90000};
  int connections_per_address = 16;  // more from one address are turned away at once
  int connections = 400;             // all addresses together (each holds a socket and a file)
};

// A small single-threaded HTTP/1.1 server of the files of one folder (GET and HEAD) for the browser
// build: every connection is driven from one poll loop, so slow or stalled peers cost a socket each,
// never a worker, and each is bounded by the timeouts and counts above.
//
// For FILE it sends FILE.br or FILE.gz when the request's Accept-Encoding takes that encoding and
// the file exists (made beside it by the build). A file whose name carries a content hash
// (`swingrun.0123abcd.wasm`: a dotted part of 8 or more hex digits) is cached for a year; any other
// file is revalidated on each visit by its entity tag (304 when unchanged).
class StaticServer {
 public:
  explicit StaticServer(StaticServerOptions options);
  ~StaticServer();
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;

  // Binds and listens; false with the reason in `error` (a port in use is refused, never shared).
  bool Listen(std::string* error);
  int Port() const;
  // Serves until `stop` says so (asked about ten times a second).
  void Run(const std::function<bool()>& stop);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// For the tests and the command's help: what a name and an Accept-Encoding header lead to.
bool NameHasContentHash(const std::string& file_name);
// The q-value the header gives `coding` ("br", "gzip"); 0 when it is not acceptable.
double AcceptedQuality(const std::string& accept_encoding, const std::string& coding);

}  // namespace app
