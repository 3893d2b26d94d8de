// `swingrun report-run --request JSON`: one run of the level report, in a worker process of its own.
// The bot plays one level from a fresh profile kept in memory, as the request says, and the run's record
// is printed as one line of JSON. `swingrun report` starts these; they touch no profile on disk.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/UsageError.h"
#include "report/LevelRun.h"
#include "report/RunRequest.h"

namespace app {

namespace {

struct ReportRunOptions {
  std::string request;
};

int RunReportRun(const ReportRunOptions& options) {
  const nlohmann::json json = nlohmann::json::parse(options.request, nullptr, false);
  report::RunRequest request;
  std::string why;
  if (json.is_discarded()) return UsageError("report-run", "--request is not JSON");
  if (!report::FromJson(json, &request, &why)) return UsageError("report-run", "--request: " + why);
  const report::RunRecord run = report::PlayLevelRun(request);
  std::printf("%s\n", report::ToJson(run).dump().c_str());
  std::fflush(stdout);
  if (run.failed) {
    std::fprintf(stderr, "swingrun: %s\n", run.failure.c_str());
    return 1;
  }
  return 0;
}

AppCommand::Registrar reg({"report-run", "(used by report) the bot plays one level once and prints the run as JSON",
                           [](CLI::App& cmd) {
                             auto options = std::make_shared<ReportRunOptions>();
                             cmd.add_option("--request", options->request,
                                            "the run as JSON: content, level, seed, level_time_limit, bot settings")
                                 ->type_name("JSON")
                                 ->required();
                             return [options] { return RunReportRun(*options); };
                           }});

}  // namespace

}  // namespace app
