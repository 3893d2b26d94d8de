/*
 * Turns SIGINT and SIGTERM into a flag that ordinary code can poll, sharing only lock-free atomics
 * with the handler.
 */
#include "engine/platform/QuitSignal.h"

#include <signal.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<bool> g_quit{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "the number is set from a signal handler");

extern "C" void OnQuitSignal(int sig) {
  int none = 0;
  // Stored before the flag, so a loop that sees the flag finds the number too. Only 0 is replaced:
  // SIGINT followed by SIGTERM keeps SIGINT.
  g_signal.compare_exchange_strong(none, sig);
  if (g_quit.exchange(true)) {
    // Only async-signal-safe calls here.
    signal(sig, SIG_DFL);
    // The signal stays blocked while its handler runs, so this one takes effect on return.
    raise(sig);
  }
}

}  // namespace

void InstallQuitSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitRequested() { return g_quit.load(); }

int QuitSignalNumber() { return g_signal.load(); }

void ClearQuitRequest() {
  g_quit.store(false);
  g_signal.store(0);
}

}  // namespace engine
