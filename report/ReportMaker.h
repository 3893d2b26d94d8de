#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "report/LevelReport.h"
#include "report/WorkerPool.h"

namespace report {

struct ReportSettings {
  std::string content;
  std::string executable;   // started as `EXE report-run --request JSON` for every run
  std::vector<int> levels;  // as players count
  int seeds = 5;            // runs per level, with the seeds 1 to `seeds`
  int jobs = 1;             // worker processes at a time
  std::chrono::milliseconds workerLimit = std::chrono::minutes(5);  // wall time a worker may take
  float levelTimeLimit = 240.0f;
  bot::BotSettings bot;
  std::optional<bot::BotSettings> humanLike;  // also plays every run with this model, for the second column
};

struct ReportProgress {
  int levelsDone = 0, levels = 0;
  int runsDone = 0, runs = 0;
  double elapsed = 0.0;  // wall seconds
  double left = 0.0;     // wall seconds still to go, as far as can be told

  // "4 of 12 levels done (20 of 60 runs), 3.1 s, about 6 s to go"
  std::string Line() const;
};

// Plays every run in worker processes and sums them up per level, with each level's layout read from
// the content. `progress` hears after each run.
LevelReport MakeReport(const ReportSettings& settings, const std::function<void(const ReportProgress&)>& progress);

// A worker's outcome as the run it was meant to give: the record it printed, or a failed run saying
// how the worker ended.
RunRecord RunOfWorker(int level, std::uint64_t seed, const WorkerOutcome& outcome, std::chrono::milliseconds limit);

}  // namespace report
