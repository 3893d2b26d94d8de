// `swingrun report`: the bot plays every level of the content (or the listed ones) a few times, in
// worker processes, and the result is written as DIR/report.json and DIR/report.html, a page with a
// map of every level and charts of the difficulty over the level list. Exit status 0 when every level
// was won at least once, 1 otherwise.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/BotSkillOptions.h"
#include "app/ContentFolder.h"
#include "app/OptionChecks.h"
#include "app/UsageError.h"
#include "engine/platform/WholeFile.h"
#include "report/LevelLayout.h"
#include "report/LevelList.h"
#include "report/ReadableJson.h"
#include "report/ReportHtml.h"
#include "report/ReportMaker.h"
#include "report/UsableCores.h"
#include "report/WorkerPool.h"

namespace app {

namespace {

struct ReportOptions {
  int seeds = 5;
  std::string levels;  // empty: every level
  int jobs = 0;        // 0: one per core this process may use
  std::string out = "level-report";
  std::string content;
  BotSkill skill;          // the bot's skill; the rest as the bot plays
  bool humanLike = false;  // also play every run with the human-like model
};

// Writes `text` to `path` whole or not at all: a file that was there stays until the new one is complete.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string* why) {
  return engine::WriteWholeFile(path, text, why);
}

// Joins the numbers for a message: 1 and 3 give "1, 3", and an empty list gives an empty string.
std::string List(const std::vector<int>& levels) {
  std::string out;
  for (int l : levels) out += (out.empty() ? "" : ", ") + std::to_string(l);
  return out;
}

int RunReport(const ReportOptions& options) {
  report::ReportSettings settings;
  settings.content = ContentFolder(options.content);
  if (settings.content.empty()) {
    std::fprintf(stderr, "swingrun: no content next to the executable or installed with it; give --content DIR\n");
    return 1;
  }
  std::string why;
  const int count = report::ContentLevelCount(settings.content, &why);
  if (count < 0) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  if (count == 0) {
    std::fprintf(stderr, "swingrun: the content in %s has no levels\n", settings.content.c_str());
    return 1;
  }
  if (options.levels.empty()) {
    for (int n = 1; n <= count; ++n) settings.levels.push_back(n);
  } else if (auto levels = report::ParseLevelList(options.levels, count, &why)) {
    settings.levels = *levels;
  } else {
    return UsageError("report", "--levels: " + why);
  }
  settings.seeds = options.seeds;
  options.skill.ApplyTo(settings.bot);
  if (options.humanLike) settings.humanLike = bot::BotSettings::HumanLike();
  settings.jobs = options.jobs > 0 ? options.jobs : report::UsableCores();
  settings.executable = report::ThisExecutable();
  if (settings.executable.empty()) {
    std::fprintf(stderr, "swingrun: cannot tell which executable this is, to start the workers\n");
    return 1;
  }
  const std::filesystem::path out(options.out);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec || !std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "swingrun: cannot make the folder %s\n", out.string().c_str());
    return 1;
  }
  std::fprintf(stderr, "report: %zu levels, %d runs each, %d workers\n", settings.levels.size(), settings.seeds,
               settings.jobs);
  const report::LevelReport made = report::MakeReport(
      settings, [](const report::ReportProgress& p) { std::fprintf(stderr, "report: %s\n", p.Line().c_str()); });
  if (!WriteWhole(out / "report.json", report::ReadableJson(report::ToJson(made)), &why) ||
      !WriteWhole(out / "report.html", report::ReportHtml(made), &why)) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  std::printf("report: %s and %s\n", (out / "report.html").string().c_str(), (out / "report.json").string().c_str());
  const auto unwinnable = made.Unwinnable();
  const auto outside = made.OutsideDuration();
  if (!outside.empty()) std::printf("report: levels outside 20 to 60 game seconds: %s\n", List(outside).c_str());
  if (unwinnable.empty()) {
    std::printf("report: the bot won every level at least once\n");
  } else {
    std::printf("report: levels the bot cannot win: %s\n", List(unwinnable).c_str());
  }
  return made.ExitStatus();
}

AppCommand::Registrar reg(
    {"report", "the bot plays every level a few times; a report for designers with maps and charts", [](CLI::App& cmd) {
       auto options = std::make_shared<ReportOptions>();
       cmd.add_option("--seeds", options->seeds, "runs of each level, with the seeds 1 to K (default: 5)")
           ->type_name("K")
           ->check(CLI::Range(1, 1000));
       cmd.add_option("--levels", options->levels, "the levels to play, as 1,3,5-7 (default: every level)")
           ->type_name("LIST")
           ->check(AValue());
       cmd.add_option("--jobs", options->jobs, "worker processes at a time (default: the cores this process may use)")
           ->type_name("J")
           ->check(CLI::Range(1, 256));
       cmd.add_option("--out", options->out, "the folder for report.html and report.json (default: level-report)")
           ->type_name("DIR")
           ->check(AValue());
       cmd.add_option("--content", options->content,
                      "the content folder (default: the content next to the executable, else the installed one)")
           ->type_name("DIR")
           ->check(ExistingFolder());
       AddBotSkillOptions(cmd, options->skill);
       cmd.add_flag("--human-like", options->humanLike,
                    "also play every run with the human-like model of a player's hand (as --bot-human-like) and show "
                    "its wins beside the bot's; the exit status still follows the bot's alone");
       return [options] { return RunReport(*options); };
     }});

}  // namespace

}  // namespace app
