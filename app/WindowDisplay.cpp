/*
 * Arms a five-second SIGALRM around opening a window. The constructor formats the message into a
 * shared buffer, installs the handler, then starts the alarm; Stop() undoes the last two.
 */
#include "app/WindowDisplay.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {

namespace {

// Made before the alarm: its handler may only write it out.
char g_message[512] = {};

// Runs as a signal handler, hence write and _exit rather than stdio and exit.
void GiveUp(int) {
  [[maybe_unused]] const ssize_t n = write(2, g_message, std::strlen(g_message));
  _exit(1);
}

}  // namespace

std::string DisplayName() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable set to nothing counts as unset.
    if (const char* value = std::getenv(name); value && *value) {
      named += (named.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
  }
  return named;
}

WindowWatchdog::WindowWatchdog(const std::string& display) {
  std::snprintf(g_message, sizeof g_message, "swingrun window: the display %s did not give a window within 5 s. %s\n",
                display.c_str(), kHeadless);
  struct sigaction action {};
  action.sa_handler = GiveUp;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, &previous_);
  alarm(5);
}

void WindowWatchdog::Stop() {
  if (stopped_) return;
  stopped_ = true;
  // Cancelled before the previous handler returns, so this alarm cannot reach it.
  alarm(0);
  sigaction(SIGALRM, &previous_, nullptr);
}

}  // namespace app
