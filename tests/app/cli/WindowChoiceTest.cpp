// Where the game opens: `swingrun` alone opens the window when there is a display and plays headless
// when there is none; `swingrun window` without a usable display says what is missing, points to
// `swingrun play` and ends at once with exit status 1 instead of running without a window.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An X display number whose server is not there: no socket, no lock file.
std::string DeadXDisplay() {
  for (int n = 4100 + static_cast<int>(getpid() % 800);; ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      return ":" + std::to_string(n);
    }
  }
}

// A TCP port on 127.0.0.1 that takes connections and never answers them, as a display that went
// away can: an X client waits there for the server's greeting.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(fd_, 8) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
      port_ = ntohs(at.sin_port);
    }
  }
  ~SilentListener() {
    if (fd_ >= 0) close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  // X display N listens on TCP port 6000 + N.
  std::string Display() const { return port_ > 6000 ? "127.0.0.1:" + std::to_string(port_ - 6000) : std::string(); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct NoWindow {
  const char* name;
  std::vector<std::string> args;
  std::string display;  // DISPLAY; "dead" for an X display with no server, "silent" for one that never answers
  std::string wayland;  // WAYLAND_DISPLAY
  std::string message;  // what stderr must say besides pointing to `swingrun play`
};

class WindowWithoutADisplay : public ::testing::TestWithParam<NoWindow> {};

TEST_P(WindowWithoutADisplay, EndsAtOnceSayingWhatIsMissing) {
  testing_support::TempFolder folder;
  const SilentListener silent;
  std::string display = GetParam().display;
  if (display == "dead") display = DeadXDisplay();
  if (display == "silent") display = silent.Display();
  ASSERT_FALSE(GetParam().display == "silent" && display.empty()) << "no port to listen on";
  std::string message = GetParam().message;
  if (const auto at = message.find("{display}"); at != std::string::npos) message.replace(at, 9, display);
  const std::map<std::string, std::string> env{
      {"HOME", (folder.Path() / "home").string()},
      {"DISPLAY", display},
      {"WAYLAND_DISPLAY", GetParam().wayland},
      {"SDL_VIDEODRIVER", ""},
      // SDL's X11 back-end leaves D-Bus's allocations behind.
      {"LSAN_OPTIONS", "suppressions=" SWINGRUN_SOURCE_DIR "/tests/frontend/lsan.supp"}};
  ChildProcess game(SWINGRUN_EXE, GetParam().args, env, folder.Path().string());
  // It gives up within 5 s; the rest is room for starting a process on a busy machine.
  EXPECT_EQ(game.Wait(10s), 1) << game.Out() << game.Err();
  EXPECT_NE(game.Err().find(message), std::string::npos) << game.Err();
  EXPECT_NE(game.Err().find("`swingrun play`"), std::string::npos) << game.Err();
  EXPECT_FALSE(fs::exists(folder.Path() / "home/.local/share/swingrun/default.prefs.sqlite"))
      << "it started a game without a window";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowWithoutADisplay,
    ::testing::Values(NoWindow{"NoneSet", {"window"}, "", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      NoWindow{"XServerNotThere", {"window", "--bot"}, "dead", "", "on the display DISPLAY={display}"},
                      NoWindow{"WaylandNotThere",
                               {"window"},
                               "",
                               "swingrun-no-such-display",
                               "on the display WAYLAND_DISPLAY=swingrun-no-such-display"},
                      NoWindow{"DisplayThatNeverAnswers",
                               {"window"},
                               "silent",
                               "",
                               "the display DISPLAY={display} did not give a window within 5 s"},
                      // `swingrun` alone chose the window, since a display is set: the same message.
                      NoWindow{"BareCommandWithADeadDisplay", {}, "dead", "", "on the display DISPLAY={display}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BareCommand, PlaysHeadlessWithoutADisplay) {
  testing_support::TempFolder folder;
  const std::map<std::string, std::string> env{
      {"HOME", (folder.Path() / "home").string()}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  const Outcome r = RunToEnd(SWINGRUN_EXE, {}, env, folder.Path().string());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("ran ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("swingrun window"), std::string::npos) << r.out;
}

// With a real display (a virtual X server of its own), `swingrun` alone opens the window, plays in it
// until asked to stop, and lets go of the profile.
TEST(BareCommand, OpensTheWindowWhenThereIsADisplay) {
  const char* xvfb = "/usr/bin/Xvfb";
  if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "no Xvfb (scripts/install-deps.sh installs it)";
  testing_support::TempFolder folder;
  const std::string display = DeadXDisplay();
  ChildProcess server(xvfb, {display, "-screen", "0", "640x1000x24", "-nolisten", "tcp"}, {}, folder.Path().string());
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!fs::exists("/tmp/.X11-unix/X" + display.substr(1)) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(fs::exists("/tmp/.X11-unix/X" + display.substr(1))) << server.Err();
  const fs::path data = folder.Path() / "home/.local/share/swingrun";
  const std::map<std::string, std::string> env{
      {"HOME", (folder.Path() / "home").string()},
      {"DISPLAY", display},
      {"WAYLAND_DISPLAY", ""},
      {"SDL_VIDEODRIVER", ""},
      {"LSAN_OPTIONS", "suppressions=" SWINGRUN_SOURCE_DIR "/tests/frontend/lsan.supp"}};
  ChildProcess game(SWINGRUN_EXE, {}, env, folder.Path().string());
  ASSERT_TRUE(game.WaitForOutput("swingrun window: 540x960 on the display DISPLAY=" + display, 120s))
      << game.Out() << game.Err();
  const auto started = std::chrono::steady_clock::now() + 60s;
  while (!fs::exists(data / "default.lock") && std::chrono::steady_clock::now() < started) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(fs::exists(data / "default.lock")) << "the window's game holds the profile";
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(60s), 143) << game.Err();
  EXPECT_FALSE(fs::exists(data / "default.lock"));
  server.Signal(SIGTERM);
  server.Wait(10s);
}

}  // namespace
