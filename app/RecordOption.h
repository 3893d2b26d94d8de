#pragma once

#include <string>

#include "app/GameOptions.h"

namespace CLI {
class App;
}

namespace app {

// `--record FILE`: the session is recorded to FILE as it is played, for `swingrun replay`.
void AddRecordOption(CLI::App& cmd, std::string& path);

// What a record's header says of the command that made it beyond the session itself: the command's
// name and the content's checksum (a replay refuses other content).
std::string RecordHeaderOf(const std::string& command, const std::string& contentFolder);

}  // namespace app
