/*
 * Turns a refused command line into a two-line message on stderr and the usage exit status; an
 * empty command means plain `swingrun`.
 */
#include "app/UsageError.h"

#include <cstdio>
#include <string>

namespace app {

int UsageError(std::string_view command, std::string_view why) {
  const std::string name = command.empty() ? std::string("swingrun") : "swingrun " + std::string(command);
  // A string_view need not end in a zero byte, so its length is passed along.
  std::fprintf(stderr, "%s: %.*s\nRun '%s --help' for its options.\n", name.c_str(), static_cast<int>(why.size()),
               why.data(), name.c_str());
  return kUsageExit;
}

}  // namespace app
