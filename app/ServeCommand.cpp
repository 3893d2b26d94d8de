// `swingrun serve [--dir DIR] [--host ADDRESS] [--port N]`: serves the browser build (`make web` writes
// it to build/web) so that a browser can play it: on this machine only (127.0.0.1) unless --host names
// an address of the local network on purpose. Stops cleanly on SIGINT and SIGTERM.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/StaticServer.h"
#include "engine/platform/QuitSignal.h"

namespace app {

namespace {

// The timeouts are in seconds here and become whole milliseconds in RunServe, so the smallest
// accepted value, 0.1, gives 100 ms.
struct ServeOptions {
  std::string dir = "build/web";
  std::string host = "127.0.0.1";
  int port = 8080;
  double read_timeout = 10;
  double write_timeout = 90;
  int per_address = 16;
};

// Covers all of 127.x.x.x by its first part and ::1 by its exact text. It only decides whether the
// notice about the network is printed, not what is bound.
bool IsLoopback(const std::string& host) { return host.rfind("127.", 0) == 0 || host == "::1"; }

int RunServe(const ServeOptions& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Checked before the socket is opened, so a forgotten build gives a message here and not a
  // server of 404 answers.
  if (!fs::is_regular_file(fs::path(options.dir) / "index.html", ec)) {
    std::fprintf(stderr, "swingrun: no browser build in %s (no index.html there); make web writes one to build/web\n",
                 options.dir.c_str());
    return 1;
  }
  StaticServerOptions server_options;
  server_options.root = options.dir;
  server_options.host = options.host;
  server_options.port = options.port;
  server_options.read_timeout = std::chrono::milliseconds(static_cast<long long>(options.read_timeout * 1000));
  server_options.write_stall = std::chrono::milliseconds(static_cast<long long>(options.write_timeout * 1000));
  server_options.connections_per_address = options.per_address;
  StaticServer server(server_options);
  std::string error;
  // Has to succeed before Port() or Run() is used: it binds the socket and finds out the port.
  if (!server.Listen(&error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  // The handlers feed QuitRequested(), which Run asks before each round, so a signal ends the loop
  // and the last message is still printed.
  engine::InstallQuitSignalHandlers();
  ::signal(SIGPIPE, SIG_IGN);  // a peer that goes away mid-answer is a closed connection, not the end
  // Of the addresses Listen accepts, only IPv6 ones hold a colon, and a URL needs those in
  // brackets: ::1 is shown as [::1].
  const bool v6 = options.host.find(':') != std::string::npos;
  const std::string shown = v6 ? "[" + options.host + "]" : options.host;
  if (!IsLoopback(options.host)) {
    std::printf("serving the network: whoever reaches %s can load every file in %s\n", options.host.c_str(),
                options.dir.c_str());
  }
  // Port() and not options.port, because with --port 0 the system chooses the number.
  std::printf("serving %s on http://%s:%d/ (Ctrl+C stops)\n", options.dir.c_str(), shown.c_str(), server.Port());
  // Run blocks until the end, and stdout to a pipe or file is buffered, so without this the
  // address might not show until the server stops.
  std::fflush(stdout);
  server.Run([] { return engine::QuitRequested(); });
  std::printf("stopped\n");
  return 0;
}

AppCommand::Registrar reg(
    {"serve", "serve the browser build (make web) on 127.0.0.1, or on --host", [](CLI::App& cmd) {
       // The parser fills this after the function has returned; the closure at the end shares
       // ownership and so keeps it alive for RunServe.
       auto options = std::make_shared<ServeOptions>();
       cmd.add_option("--dir", options->dir, "the folder of the browser build")->capture_default_str();
       cmd.add_option("--host", options->host,
                      "the IP address to listen on: 127.0.0.1 is this machine only; 0.0.0.0 (or this machine's "
                      "address on the local network) lets a phone there play")
           ->capture_default_str();
       cmd.add_option("--port", options->port, "the port to listen on (0: any free one; one in use is refused)")
           ->check(CLI::Range(0, 65535))
           ->capture_default_str();
       cmd.add_option("--read-timeout", options->read_timeout,
                      "seconds a request may take to arrive whole (and a kept-alive connection may stay idle)")
           ->check(CLI::Range(0.1, 3600.0))
           ->capture_default_str();
       cmd.add_option("--write-timeout", options->write_timeout,
                      "seconds a reader may take nothing before its answer is cut off (a slow link is never cut)")
           ->check(CLI::Range(0.1, 3600.0))
           ->capture_default_str();
       cmd.add_option("--per-address", options->per_address, "connections one address may hold at once")
           ->check(CLI::Range(1, 1000))
           ->capture_default_str();
       return [options] { return RunServe(*options); };
     }});

}  // namespace

}  // namespace app
