// `swingrun analytics [--data DIR] [--stream NAME]`: prints the analytics events waiting in the local
// queue as JSON lines (seq, stream, name, properties, time), oldest first, for testers. It only reads:
// it never creates a queue that does not exist, and never changes one that does.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/GameOptions.h"
#include "app/OptionChecks.h"
#include "app/UsageError.h"
#include "engine/services/AnalyticsJson.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/SqliteEventQueue.h"

namespace app {

namespace {

struct AnalyticsOptions {
  std::string data;
  std::string stream;
};

int PrintQueue(const AnalyticsOptions& options) {
  ProfileOptions where;
  where.data = options.data;
  const std::string folder = where.DataFolder();
  if (folder.empty()) return UsageError("analytics", "no data folder: give --data DIR or set SWINGRUN_DATA");
  const std::string path = (std::filesystem::path(folder) / engine::AnalyticsServices::kQueueFileName).string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::fprintf(stderr, "no analytics queued in %s\n", folder.c_str());
    return 0;
  }
  std::string error;
  auto queue = engine::SqliteEventQueue::OpenForReading(path, &error);
  if (!queue) {
    std::fprintf(stderr, "swingrun analytics: %s\n", error.c_str());
    return 1;
  }
  for (const auto& event : queue->Oldest(options.stream, std::numeric_limits<std::size_t>::max())) {
    std::printf("%s\n", engine::EventToJsonLine(event).c_str());
  }
  if (!queue->LastError().empty()) {
    std::fprintf(stderr, "swingrun analytics: %s\n", queue->LastError().c_str());
    return 1;
  }
  return 0;
}

AppCommand::Registrar reg({"analytics", "print the queued analytics events as JSON lines", [](CLI::App& cmd) {
                             auto options = std::make_shared<AnalyticsOptions>();
                             cmd.add_option("--data", options->data, "the data folder whose queue to print")
                                 ->type_name("DIR")
                                 ->check(AValue());
                             cmd.add_option("--stream", options->stream, "only the events of this stream")
                                 ->type_name("NAME")
                                 ->check(AValue());
                             return [options] { return PrintQueue(*options); };
                           }});

}  // namespace

}  // namespace app
