/*
 * Plays each run in a worker process and gathers the answers into one report. MakeReport reads the
 * layouts, lists the runs as jobs with matching command lines, and hands them to RunWorkers;
 * RunOfWorker turns each outcome into a record. A worker that goes wrong becomes a failed run, so
 * the rest of the report is still made. Summarise comes last, once a level has its runs.
 */
#include "report/ReportMaker.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "report/ContentChecksum.h"
#include "report/RunRequest.h"
#include "report/WorkerPool.h"

namespace report {

// Rounding up keeps "0 s" for when nothing is left: 0.2 shows as 1.
std::string ReportProgress::Line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%d of %d levels done (%d of %d runs), %.1f s, about %.0f s to go", levelsDone, levels,
                runsDone, runs, elapsed, std::ceil(left));
  return buf;
}

// Accepts a record only from a clean exit, with readable JSON, for the very level and seed asked
// for.
RunRecord RunOfWorker(int level, std::uint64_t seed, const WorkerOutcome& outcome, std::chrono::milliseconds limit) {
  auto failed = [&](std::string why) {
    std::string err = outcome.err;
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // Keeps only the last line of the worker's error output, its trailing blanks already cut:
    // "a\nb\n" adds "b" to the reason.
    if (const auto nl = err.rfind('\n'); nl != std::string::npos) err = err.substr(nl + 1);
    if (!err.empty()) why += ": " + err;
    return FailedRun(level, seed, why);
  };
  if (!outcome.Clean()) return failed(outcome.Describe(limit));
  // The `false` turns exceptions off, so unreadable output gives a discarded value, tested below.
  const nlohmann::json j = nlohmann::json::parse(outcome.out, nullptr, false);
  RunRecord r;
  std::string why;
  if (j.is_discarded() || !FromJson(j, &r, &why)) {
    return failed("the worker printed no run record" + (why.empty() ? std::string() : " (" + why + ")"));
  }
  if (r.level != level || r.seed != seed) return failed("the worker answered for another run");
  return r;
}

LevelReport MakeReport(const ReportSettings& settings, const std::function<void(const ReportProgress&)>& progress) {
  const auto start = std::chrono::steady_clock::now();
  LevelReport report;
  report.record.version = SWINGRUN_VERSION;
  report.record.content = settings.content;
  report.record.contentChecksum = ContentChecksum(settings.content);
  for (int s = 1; s <= settings.seeds; ++s) report.record.seeds.push_back(static_cast<std::uint64_t>(s));
  report.record.bot = settings.bot;
  report.record.humanLike = settings.humanLike;
  report.record.levelTimeLimit = settings.levelTimeLimit;

  struct Job {
    std::size_t level;  // index into report.levels
    std::uint64_t seed;
    bool human;  // played by the human-like model
  };
  // Entry i of `jobs` describes entry i of `args`, so the two must grow together.
  std::vector<Job> jobs;
  std::vector<std::vector<std::string>> args;
  for (const int number : settings.levels) {
    LevelSummary level;
    level.level = number;
    std::string why;
    // A missing layout does not stop the level's runs from being played.
    level.layout = ReadLevelLayout(settings.content, number, &why);
    if (!level.layout) level.layoutError = why;
    report.levels.push_back(std::move(level));
    for (const std::uint64_t seed : report.record.seeds) {
      RunRequest request;
      request.content = settings.content;
      request.level = number;
      request.seed = seed;
      request.levelTimeLimit = settings.levelTimeLimit;
      request.bot = settings.bot;
      jobs.push_back({report.levels.size() - 1, seed, false});
      args.push_back({"report-run", "--request", ToJson(request).dump()});
      if (settings.humanLike) {
        request.bot = *settings.humanLike;
        jobs.push_back({report.levels.size() - 1, seed, true});
        args.push_back({"report-run", "--request", ToJson(request).dump()});
      }
    }
  }
  ReportProgress p;
  p.levels = static_cast<int>(report.levels.size());
  p.runs = static_cast<int>(jobs.size());
  // Workers may finish in any order; maps keyed by seed put the records back in seed order.
  std::vector<std::map<std::uint64_t, RunRecord>> runs(report.levels.size());
  std::vector<std::map<std::uint64_t, RunRecord>> humanRuns(report.levels.size());
  const std::size_t perLevel = report.record.seeds.size() * (settings.humanLike ? 2 : 1);
  // The callback changes the maps and `p` without a lock, so it relies on being called one at a
  // time.
  RunWorkers(settings.executable, args, settings.jobs, settings.workerLimit,
             [&](std::size_t index, WorkerOutcome outcome) {
               const Job& job = jobs[index];
               const int number = report.levels[job.level].level;
               auto& into = job.human ? humanRuns : runs;
               into[job.level][job.seed] = RunOfWorker(number, job.seed, outcome, settings.workerLimit);
               ++p.runsDone;
               // With 5 seeds and both models, a level is done at its tenth record.
               if (runs[job.level].size() + humanRuns[job.level].size() == perLevel) ++p.levelsDone;
               p.elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
               // Assumes the average pace goes on: 5 of 20 runs in 20 s leaves 60 s.
               p.left = p.elapsed / p.runsDone * (p.runs - p.runsDone);
               if (progress) progress(p);
             });
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    for (auto& [seed, run] : runs[i]) report.levels[i].runs.push_back(std::move(run));
    for (auto& [seed, run] : humanRuns[i]) report.levels[i].humanRuns.push_back(std::move(run));
    Summarise(report.levels[i]);
  }
  return report;
}

}  // namespace report
