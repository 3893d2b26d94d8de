// `swingrun analytics [--data DIR] [--stream NAME]`: prints the analytics events waiting in the local
// queue as JSON lines (seq, stream, name, properties, time), oldest first, for testers. It never
// creates a queue that does not exist.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/AnalyticsJson.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/SqliteEventQueue.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "analytics [--data DIR] [--stream NAME]   print the queued analytics events as JSON lines";

int Usage(const std::string& why) {
  std::fprintf(stderr, "swingrun analytics: %s\nusage: swingrun %s\n", why.c_str(), kUsage);
  return 2;
}

int PrintQueue(const std::vector<std::string>& args) {
  Options opts(args);
  for (const char* name : {"--data", "--stream"}) {
    if (opts.Has(name) && opts.String(name, "").empty()) return Usage(std::string(name) + " needs a value");
  }
  const std::vector<std::string> extra = opts.Positional({"--data", "--stream"});
  if (!extra.empty()) return Usage("unexpected argument '" + extra[0] + "'");

  const std::string folder = engine::ResolveDataFolder(opts.String("--data", ""));
  if (folder.empty()) return Usage("no data folder: give --data DIR or set SWINGRUN_DATA");
  const std::string path = (std::filesystem::path(folder) / engine::AnalyticsServices::kQueueFileName).string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::fprintf(stderr, "no analytics queued in %s\n", folder.c_str());
    return 0;
  }
  std::string error;
  auto queue = engine::SqliteEventQueue::Open(path, &error);
  if (!queue) {
    std::fprintf(stderr, "swingrun analytics: %s\n", error.c_str());
    return 1;
  }
  for (const auto& event : queue->Oldest(opts.String("--stream", ""), std::numeric_limits<std::size_t>::max())) {
    std::printf("%s\n", engine::EventToJsonLine(event).c_str());
  }
  if (!queue->LastError().empty()) {
    std::fprintf(stderr, "swingrun analytics: %s\n", queue->LastError().c_str());
    return 1;
  }
  return 0;
}

AppCommand::Registrar reg({"analytics", kUsage, PrintQueue});

}  // namespace

}  // namespace app
