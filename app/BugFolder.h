#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// What a tester's bug report holds: the record of the session so far (closed with the state at the
// report), the frame on screen, the game's last log lines and facts about the game (version, content
// checksum, the profile's settings, level, game time).
struct BugReport {
  std::vector<unsigned char> record;  // empty when no record could be kept (`recordProblem` says why)
  std::string recordProblem;
  const std::vector<std::uint8_t>* rgba = nullptr;  // RGBA rows from the top
  int width = 0;
  int height = 0;
  std::vector<std::string> log;
  nlohmann::json info = nlohmann::json::object();
};

// Writes the report as a new folder below `parent` (made if missing), named after the moment:
// record.swrec, screen.png, log.txt and info.json. The folder appears whole or not at all (it is
// written under a temporary name and renamed). The folder's path, or empty with `error` set.
std::string WriteBugFolder(const std::string& parent, const BugReport& report, std::string* error);

}  // namespace app
