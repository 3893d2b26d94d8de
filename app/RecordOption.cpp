/*
 * Adds the --record option to a command and builds the JSON header text, whose content_sha256 the
 * replay command compares with its own content's checksum before it plays anything.
 */
#include "app/RecordOption.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/OptionChecks.h"
#include "report/ContentChecksum.h"

namespace app {

void AddRecordOption(CLI::App& cmd, std::string& path) {
  cmd.add_option("--record", path, "record the session to FILE as it is played (`swingrun replay FILE` plays it)")
      ->type_name("FILE")
      ->check(AValue());
}

std::string RecordHeaderOf(const std::string& command, const std::string& contentFolder) {
  return nlohmann::json{{"command", command}, {"content_sha256", report::ContentChecksum(contentFolder)}}.dump();
}

}  // namespace app
