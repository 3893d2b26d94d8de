#pragma once

#include <string_view>

namespace app {

// Exit status of a command line that was refused.
constexpr int kUsageExit = 2;

// Prints `swingrun COMMAND: why` and a pointer to the command's help on stderr; answers kUsageExit.
int UsageError(std::string_view command, std::string_view why);

}  // namespace app
