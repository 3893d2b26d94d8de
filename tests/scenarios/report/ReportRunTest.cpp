/*
 * Checks the level report from its parts up to the finished command. The worker pool is fed small
 * shell commands that die, hang or answer, and the layout reader is compared with the known
 * positions of a fixture level. The remaining tests start the swingrun executable as a child
 * process and judge it by its exit status, its two output streams and the report.json and
 * report.html it writes. Three exit statuses are told apart: 0 when the bot wins its levels, 1
 * when a level is not won, 2 when the arguments are refused. Each test that needs files works in a
 * temporary folder of its own, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/LevelLayout.h"
#include "report/ReportMaker.h"
#include "report/UsableCores.h"
#include "report/WorkerPool.h"
#include "tests/scenarios/report/ReportFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string. The non-throwing JSON parse then yields a
// discarded value, so a missing report fails at an assert rather than by an exception.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the swingrun executable to its end, bounded.
report::WorkerOutcome Swingrun(const std::vector<std::string>& args, std::chrono::milliseconds bound = 240s) {
  report::WorkerOutcome result;
  // A status no test expects: if the callback is never called, the result cannot pass for 0, 1 or
  // 2.
  result.exitCode = -99;
  // The pool is used here with a single job and one worker. The callback writes into the local
  // `result`, so it has to have run by the time RunWorkers returns.
  report::RunWorkers(SWINGRUN_EXE, {args}, 1, bound, [&](std::size_t, report::WorkerOutcome o) { result = o; });
  return result;
}

// Five jobs share two workers, so the jobs after the killed and the hanging one get their turn
// only if the pool frees those places again.
TEST(WorkerPool, AWorkerThatDiesOrHangsIsAFailedRunAndTheOthersGoOn) {
  // The record holds double quotes but no single ones, so the shell command below can wrap it in
  // single quotes unchanged.
  const std::string record = R"({"level":1,"seed":1,"won":true,"game_seconds":21.0,"kills":3,"best_combo":2,)"
                             R"("coins":10,"enemies_placed":3,"enemies_spawned":15,"weapon":"Sword","path":[]})";
  // `$$` is the shell's own process id, so the worker kills itself after writing to stderr. In the
  // next job `exec` puts sleep in the shell's place, so stopping the worker stops the sleep too
  // and leaves no child behind.
  const std::vector<std::vector<std::string>> jobs{{"-c", "echo 'playing' >&2; kill -9 $$"},   // dies
                                                   {"-c", "exec sleep 30"},                    // hangs
                                                   {"-c", "printf '%s\\n' '" + record + "'"},  // a run
                                                   {"-c", "echo 'not a record'"},              // says nothing useful
                                                   {"-c", "echo 'the content cannot be played' >&2; exit 1"}};  // fails
  // Results are stored by job index, so the checks below hold in whatever order the workers
  // finish.
  std::vector<report::RunRecord> runs(jobs.size());
  std::vector<bool> heard(jobs.size(), false);
  const auto start = std::chrono::steady_clock::now();
  report::RunWorkers("/bin/sh", jobs, 2, 1500ms, [&](std::size_t job, report::WorkerOutcome outcome) {
    heard[job] = true;
    runs[job] = report::RunOfWorker(1, 1, outcome, 1500ms);
  });
  // The limit lies below the 30 s sleep: a pool that waited for the hanging worker instead of
  // stopping it after 1.5 s would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  for (std::size_t i = 0; i < jobs.size(); ++i) EXPECT_TRUE(heard[i]) << i;
  EXPECT_TRUE(runs[0].failed);
  // The failure text must carry both the signal and what the worker had written to stderr before
  // it died.
  EXPECT_NE(runs[0].failure.find("killed by signal 9"), std::string::npos) << runs[0].failure;
  EXPECT_NE(runs[0].failure.find("playing"), std::string::npos) << runs[0].failure;
  EXPECT_TRUE(runs[1].failed);
  EXPECT_NE(runs[1].failure.find("without an end"), std::string::npos) << runs[1].failure;
  EXPECT_FALSE(runs[2].failed) << runs[2].failure;
  EXPECT_TRUE(runs[2].won);
  EXPECT_EQ(runs[2].kills, 3);
  // This worker exits with status 0, yet without a record it still counts as failed: a normal exit
  // alone proves no run.
  EXPECT_TRUE(runs[3].failed);
  EXPECT_NE(runs[3].failure.find("no run record"), std::string::npos) << runs[3].failure;
  EXPECT_TRUE(runs[4].failed);
  EXPECT_NE(runs[4].failure.find("exit status 1: the content cannot be played"), std::string::npos) << runs[4].failure;
  // A failed run must never be counted among the wins.
  for (const auto& r : runs) EXPECT_FALSE(r.won && r.failed);
}

TEST(LevelLayout, ReadsWhereTheContentPutsEachObject) {
  testing_support::TempFolder folder;
  const std::string content = MakeReportFixture(folder.Path());
  std::string why;
  EXPECT_EQ(report::ContentLevelCount(content, &why), 2) << why;
  const auto layout = report::ReadLevelLayout(content, 1, &why);
  // Fatal, because the layout is dereferenced from here on; the size asserts below guard the
  // indexing in the same way.
  ASSERT_TRUE(layout.has_value()) << why;
  EXPECT_EQ(layout->scene, "Straight");
  EXPECT_EQ(layout->weapon, "SimpleStick");
  EXPECT_FLOAT_EQ(layout->start.x, 0.0f);
  EXPECT_FLOAT_EQ(layout->startForward.z, 1.0f);
  // The track and the arena.
  ASSERT_EQ(layout->track.size(), 2u);
  // Corner 0 of an area has the lowest x and z, and corner 2 is the one opposite. The track runs
  // from z = -2 to z = 62.
  EXPECT_NEAR(layout->track[0][0].x, -2.0f, 1e-4);
  EXPECT_NEAR(layout->track[0][0].z, -2.0f, 1e-4);
  EXPECT_NEAR(layout->track[0][2].z, 62.0f, 1e-4);
  // The wall at (3, 20), 0.5 × 6 m; the kill zone at (-3.5, 40), 2 × 4 m.
  ASSERT_EQ(layout->walls.size(), 1u);
  // Half the size is taken off or added to the centre: 3 - 0.25 = 2.75 and 3 + 0.25 = 3.25 across,
  // 20 - 3 = 17 and 20 + 3 = 23 along.
  EXPECT_NEAR(layout->walls[0][0].x, 2.75f, 1e-4);
  EXPECT_NEAR(layout->walls[0][0].z, 17.0f, 1e-4);
  EXPECT_NEAR(layout->walls[0][2].x, 3.25f, 1e-4);
  EXPECT_NEAR(layout->walls[0][2].z, 23.0f, 1e-4);
  ASSERT_EQ(layout->killZones.size(), 1u);
  // The same sum for the kill zone: -3.5 - 1 = -4.5 across, and 40 + 2 = 42 at the far end.
  EXPECT_NEAR(layout->killZones[0][0].x, -4.5f, 1e-4);
  EXPECT_NEAR(layout->killZones[0][2].z, 42.0f, 1e-4);
  ASSERT_EQ(layout->turnPads.size(), 1u);
  EXPECT_EQ(layout->turnPads[0].side, "Left");
  EXPECT_NEAR(layout->turnPads[0].area[0].x, 8.0f, 1e-4);
  // The finish trigger is 8 × 1 m round (0, 60); its spawner stands 22 m beyond it.
  ASSERT_EQ(layout->finish.size(), 1u);
  EXPECT_NEAR(layout->finish[0][0].x, -4.0f, 1e-4);
  EXPECT_NEAR(layout->finish[0][0].z, 59.5f, 1e-4);
  ASSERT_EQ(layout->spawners.size(), 1u);
  EXPECT_NEAR(layout->spawners[0].z, 82.0f, 1e-4);
  ASSERT_EQ(layout->enemies.size(), 3u);
  EXPECT_EQ(layout->enemies[1].name, "Enemy_2");
  EXPECT_NEAR(layout->enemies[1].at.x, -1.5f, 1e-4);
  EXPECT_NEAR(layout->enemies[1].at.z, 34.0f, 1e-4);
  EXPECT_FLOAT_EQ(layout->enemies[1].triggerDistance, 18.0f);

  // Levels count from 1 and the fixture has two, so 3 is the first number past the end. It gives
  // no layout, and `why` names the level.
  EXPECT_FALSE(report::ReadLevelLayout(content, 3, &why).has_value());
  EXPECT_NE(why.find("no level 3"), std::string::npos) << why;
}

TEST(ReportCommand, ALevelTheBotCannotWinIsNamedAndTheReportExitsOne) {
  testing_support::TempFolder folder;
  const std::string content = MakeReportFixture(folder.Path());
  const fs::path out = folder.Path() / "out";
  // Two levels with two seeds each make the four runs that the progress line on stderr counts. The
  // verdict on the levels goes to stdout.
  const auto r = Swingrun({"report", "--content", content, "--seeds", "2", "--jobs", "2", "--out", out.string()});
  // Status 1 still comes with a complete report: both output files are read below.
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("levels the bot cannot win: 2"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("2 of 2 levels done (4 of 4 runs)"), std::string::npos) << r.err;
  const auto json = nlohmann::json::parse(ReadFile(out / "report.json"), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json["levels_not_won"], nlohmann::json::array({2}));
  // `--seeds 2` is a number of seeds, and the report lists them as 1 and 2.
  EXPECT_EQ(json["seeds"], nlohmann::json::array({1, 2}));
  EXPECT_EQ(json["content_checksum"].get<std::string>().size(), 64u);
  ASSERT_EQ(json["levels"].size(), 2u);
  const auto& straight = json["levels"][0];
  EXPECT_EQ(straight["scene"], "Straight");
  EXPECT_EQ(straight["wins"], 2);
  EXPECT_GT(straight["kills"].get<double>(), 0.0);
  EXPECT_EQ(straight["enemies_placed"], 3);
  EXPECT_GT(straight["enemies_spawned"].get<double>(), 0.0);
  const auto& crowd = json["levels"][1];
  EXPECT_EQ(crowd["scene"], "Crowd");
  EXPECT_EQ(crowd["wins"], 0);
  EXPECT_EQ(crowd["enemies_placed"], 30);
  ASSERT_EQ(crowd["lost_runs"].size(), 2u);
  for (const auto& lost : crowd["lost_runs"]) {
    // rfind with position 0 can match only at the very start, so this tests a prefix: the cause
    // has to be one of the placed enemies, whatever its number.
    EXPECT_EQ(lost["cause"].get<std::string>().rfind("enemy Enemy_", 0), 0u) << lost;
    // The crowd stands 8 to 12 m ahead of the start: the hero died there.
    EXPECT_LT(lost["at"][1].get<double>(), 13.0) << lost;
  }
  const std::string html = ReadFile(out / "report.html");
  EXPECT_NE(html.find("Levels the bot cannot win: 2"), std::string::npos);
  // The page must work without any script.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("class=\"wall\""), std::string::npos);
  EXPECT_NE(html.find("class=\"kill-zone\""), std::string::npos);
  // Both marks must appear, since the first level is won and the second lost.
  EXPECT_NE(html.find("class=\"path won\""), std::string::npos);
  EXPECT_NE(html.find("<g class=\"lost\""), std::string::npos);

  // The same seeds play the same runs.
  const fs::path again = folder.Path() / "again";
  // One worker instead of two, and only the second level: neither the number of jobs nor the other
  // level's runs may change what a seed plays.
  ASSERT_EQ(Swingrun({"report", "--content", content, "--seeds", "2", "--jobs", "1", "--levels", "2", "--out",
                      again.string()})
                .exitCode,
            1);
  const auto second = nlohmann::json::parse(ReadFile(again / "report.json"));
  // The crowd level is now the only one in the list, so it stands at index 0 here and at index 1
  // in the first report. Whole run records are compared, not just the results.
  EXPECT_EQ(second["levels"][0]["run_records"], crowd["run_records"]);
}

TEST(ReportCommand, TheHumanLikeModelPlaysTheSameSeedsBesideTheBotAndLeavesTheExitStatusToIt) {
  testing_support::TempFolder folder;
  const std::string content = MakeReportFixture(folder.Path());
  const fs::path out = folder.Path() / "out";
  // One level, two seeds and two models again make four runs.
  const auto r = Swingrun({"report", "--content", content, "--seeds", "2", "--jobs", "2", "--levels", "1",
                           "--human-like", "--out", out.string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;  // the bot wins the straight level, whatever the hand does
  EXPECT_NE(r.err.find("1 of 1 levels done (4 of 4 runs)"), std::string::npos) << r.err;
  const auto json = nlohmann::json::parse(ReadFile(out / "report.json"), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  // The report states the settings of both models, so a reader can tell what each win rate was
  // measured with.
  EXPECT_FLOAT_EQ(json["bot"]["reactionDelay"].get<float>(), 0.0f);
  EXPECT_FLOAT_EQ(json["human_like_bot"]["reactionDelay"].get<float>(), 0.25f);
  EXPECT_FLOAT_EQ(json["human_like_bot"]["aimError"].get<float>(), 8.0f);
  EXPECT_FLOAT_EQ(json["human_like_bot"]["fingerSpeed"].get<float>(), 3.0f);
  const auto& human = json["levels"][0]["human_like"];
  EXPECT_EQ(human["runs"], 2);
  ASSERT_EQ(human["run_records"].size(), 2u);
  // Records come in seed order, so index 1 holds seed 2.
  EXPECT_EQ(human["run_records"][1]["seed"], 2);
  EXPECT_EQ(json["human_like_win_rate"]["runs"], 2);
  EXPECT_EQ(json["levels"][0]["runs"], 2);  // the bot's own runs are as many as without it
  const std::string html = ReadFile(out / "report.html");
  EXPECT_NE(html.find("wins, human-like"), std::string::npos);
  EXPECT_NE(html.find("human-like model: win rate per level"), std::string::npos);
}

// No `--content` is given, so the command has to find the shipped content by itself. Status 0 also
// means that the bot wins each shipped level with seed 1.
TEST(ReportCommand, TheShippedContentListsEveryLevel) {
  testing_support::TempFolder folder;
  const fs::path out = folder.Path() / "out";
  std::string why;
  const int count = report::ContentLevelCount(SWINGRUN_SOURCE_DIR "/content", &why);
  ASSERT_GT(count, 0) << why;
  // Every level is many runs for a sanitizer build: spread them over the cores this test may use. The
  // report bounds each run itself, so the wait grows with the levels it plays, not with a fixed guess.
  const int jobs = std::max(2, report::UsableCores());
  // The division rounds up to whole rounds of workers: 41 levels on 8 jobs give (41 + 7) / 8 = 6
  // rounds, each allowed the limit of one worker. The extra 60 s cover the work around the runs.
  const auto bound = ((count + jobs - 1) / jobs) * report::ReportSettings{}.workerLimit + 60s;
  const auto r = Swingrun({"report", "--seeds", "1", "--jobs", std::to_string(jobs), "--out", out.string()},
                          std::chrono::duration_cast<std::chrono::milliseconds>(bound));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const auto json = nlohmann::json::parse(ReadFile(out / "report.json"), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  ASSERT_EQ(json["levels"].size(), static_cast<std::size_t>(count));
  const std::string html = ReadFile(out / "report.html");
  for (int n = 1; n <= count; ++n) {
    EXPECT_EQ(json["levels"][n - 1]["level"], n);
    EXPECT_TRUE(json["levels"][n - 1].contains("layout")) << n;
    // The closing quote belongs to the search, or level 1 would be found in the id of level 10.
    EXPECT_NE(html.find("id=\"level-" + std::to_string(n) + "\""), std::string::npos) << n;
  }
}

TEST(ReportCommand, RefusesWhatItDoesNotUnderstandAndWritesNothing) {
  testing_support::TempFolder folder;
  const fs::path out = folder.Path() / "out";
  // Each case has one thing wrong: a level out of range, a malformed one, a zero count, an unknown
  // option, too large an aim error, broken JSON, or level 0 where levels begin at 1. A new case
  // needs at least three words, because the failure message prints args[1] and args[2].
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"report", "--levels", "100000", "--out", out.string()},
                                             {"report", "--levels", "1-x", "--out", out.string()},
                                             {"report", "--seeds", "0", "--out", out.string()},
                                             {"report", "--jobs", "0", "--out", out.string()},
                                             {"report", "--out", out.string(), "--frobnicate"},
                                             {"report", "--bot-aim-error", "200", "--out", out.string()},
                                             {"report-run", "--request", "{]"},
                                             {"report-run", "--request", R"({"content":"c","level":0,"seed":1})"}}) {
    const auto r = Swingrun(args);
    // Status 2 keeps a refused command apart from status 1, a report with levels not won.
    EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args[2] << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  // Checked once for all cases, as they share the same output folder: a report written by any of
  // them would still be there.
  EXPECT_FALSE(fs::exists(out / "report.json"));
}

}  // namespace
