// `swingrun serve [--dir DIR] [--port N]`: serves the browser build (`make web` writes it to build/web)
// on this machine only (127.0.0.1), so that a browser here can play it. Stops cleanly on SIGINT and
// SIGTERM.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/AppCommand.h"
#include "engine/platform/QuitSignal.h"

namespace app {

namespace {

struct ServeOptions {
  std::string dir = "build/web";
  int port = 8080;
};

int RunServe(const ServeOptions& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overload does not throw: a missing or unreadable folder simply gives false and
  // ends in the same message.
  if (!fs::is_regular_file(fs::path(options.dir) / "index.html", ec)) {
    std::fprintf(stderr, "swingrun: no browser build in %s (no index.html there); make web writes one to build/web\n",
                 options.dir.c_str());
    return 1;
  }
  httplib::Server server;
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  if (!server.set_mount_point("/", options.dir)) {
    std::fprintf(stderr, "swingrun: cannot serve %s\n", options.dir.c_str());
    return 1;
  }
  constexpr const char* kHost = "127.0.0.1";
  // Port 0 lets the system choose, and bind_to_any_port answers the chosen port or a negative
  // number. A given port is bound by the next check instead, so the test for port < 0 further down
  // concerns only the first case.
  const int port = options.port == 0 ? server.bind_to_any_port(kHost) : options.port;
  if (options.port != 0 && !server.bind_to_port(kHost, port)) {
    std::fprintf(stderr, "swingrun: cannot listen on %s:%d (in use?); give another --port\n", kHost, port);
    return 1;
  }
  if (port < 0) {
    std::fprintf(stderr, "swingrun: cannot listen on %s\n", kHost);
    return 1;
  }
  engine::InstallQuitSignalHandlers();
  std::printf("serving %s on http://%s:%d/ (Ctrl+C stops)\n", options.dir.c_str(), kHost, port);
  // The address is printed once the port is bound, and flushed because the thread blocks in
  // listen_after_bind next; piped output would otherwise sit in the buffer.
  std::fflush(stdout);
  std::atomic<bool> ended{false};
  // listen_after_bind holds this thread until the server stops, so a second thread polls for the
  // quit signal every 100 ms and stops the server from there.
  std::thread watch([&server, &ended] {
    while (!ended && !engine::QuitRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
  });
  const bool ok = server.listen_after_bind();
  // Must come before the join: if listening ended without a signal, the watcher would otherwise go
  // on polling and the join would wait with it.
  ended = true;
  watch.join();
  if (!engine::QuitRequested()) std::fprintf(stderr, "swingrun: the server stopped\n");
  std::printf("stopped\n");
  return ok ? 0 : 1;
}

AppCommand::Registrar reg(
    {"serve", "serve the browser build (make web) on 127.0.0.1", [](CLI::App& cmd) {
       // CLI11 writes into these fields while it parses, after this function has returned; the
       // returned callable shares ownership, which keeps them alive until RunServe reads them.
       auto options = std::make_shared<ServeOptions>();
       cmd.add_option("--dir", options->dir, "the folder of the browser build")->capture_default_str();
       cmd.add_option("--port", options->port, "the port to listen on (0: any free one)")
           ->check(CLI::Range(0, 65535))
           ->capture_default_str();
       return [options] { return RunServe(*options); };
     }});

}  // namespace

}  // namespace app
