#pragma once

#include <signal.h>

#include <string>

namespace app {

// What a player without a usable display is told to use instead.
inline constexpr const char* kHeadless =
    "`swingrun play` plays without a window (`swingrun play --bot` lets the bot play).";

// The display a window would open on, as "DISPLAY=:0" (both when both are set); empty when none is.
std::string DisplayName();

// A display that does not answer (a remote X server gone away) must not hold the player for minutes:
// when the window is not open five seconds after this is made, the process says so on stderr, naming
// the display, and ends with exit status 1. Stop() (or the end of its scope) calls it off.
class WindowWatchdog {
 public:
  explicit WindowWatchdog(const std::string& display);
  ~WindowWatchdog() { Stop(); }
  WindowWatchdog(const WindowWatchdog&) = delete;
  WindowWatchdog& operator=(const WindowWatchdog&) = delete;
  void Stop();

 private:
  struct sigaction previous_ {};
  bool stopped_ = false;
};

}  // namespace app
