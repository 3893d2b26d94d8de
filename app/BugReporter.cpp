/*
 * Keeps a rolling window of log lines through a sink on the engine's logger and, on request,
 * gathers them with the record, the screen and facts about the game into a BugReport for
 * WriteBugFolder. The sink is active from construction to destruction, so the engine must outlive
 * the reporter.
 */
#include "app/BugReporter.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/BugFolder.h"
#include "bot/SessionRecord.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/save/SLS.h"
#include "report/ContentChecksum.h"

namespace app {

// The sink captures `this`, so the reporter must stay at one address, which is why it cannot be
// copied.
BugReporter::BugReporter(engine::Engine& engine, std::string folder, std::string contentFolder)
    : engine_(engine), folder_(std::move(folder)), content_(std::move(contentFolder)) {
  sink_ = engine_.GetLogger().AddSink([this](const engine::LogLine& line) {
    // Debug chatter (some of it every frame) would push out what matters.
    if (line.level < engine::LogLevel::Info) return;
    char time[32];
    // Game time in seconds, padded to ten places so the lines align: 12.5 becomes "    12.500 ".
    std::snprintf(time, sizeof time, "%10.3f ", engine_.Time().time);
    lines_.push_back(std::string(time) + engine::ToString(line.level) + " " +
                     (line.context.empty() ? std::string() : line.context + ": ") + line.text);
    // The 201st line drops the oldest.
    if (lines_.size() > kLogLines) lines_.pop_front();
  });
}

// Without this the logger would go on calling a lambda that points to a destroyed reporter.
BugReporter::~BugReporter() { engine_.GetLogger().RemoveSink(sink_); }

std::string BugReporter::Report(bot::SessionRecorder* recorder, const std::vector<std::uint8_t>& rgba, int width,
                                int height) {
  BugReport report;
  if (recorder) {
    // An empty record is left out of the folder, and the problem filled in here is written to
    // info.json to explain it.
    report.record = recorder->SoFar(&report.recordProblem);
  } else {
    report.recordProblem = "no record was kept: play with --record FILE, or as a tester (--tester)";
  }
  // Only borrowed: the report does not outlive this call, and the caller's pixels do.
  report.rgba = &rgba;
  report.width = width;
  report.height = height;
  // Copied before the outcome is logged below, so that message is missing from this folder but can
  // appear in the next one.
  report.log.assign(lines_.begin(), lines_.end());
  report.info = {{"game", SWINGRUN_VERSION},
                 {"content", content_},
                 {"content_sha256", report::ContentChecksum(content_)},
                 {"game_time", engine_.Time().time},
                 {"frame", engine_.Time().frameCount},
                 {"screen", {width, height}}};
  // With no save data loaded, level and coins are left out. The stored level counts from 0, so 4
  // is reported as 5.
  if (const SaveLoadData* data = SLS::Data()) {
    report.info["level"] = data->Game.Level.Value() + 1;
    report.info["coins"] = data->Game.Coins.Value();
  }
  // An engine without a platform system has no store to read, and the profile is left out.
  if (engine::Platform* platform = engine_.FindSystem<engine::Platform>()) {
    report.info["profile"] = bot::StoredValues(platform->Store());
  }
  std::string error;
  const std::string path = WriteBugFolder(folder_, report, &error);
  if (path.empty()) {
    // A failed report is only logged and answered with an empty path, so the game can go on.
    engine_.GetLogger().Write(engine::LogLevel::Error, "bug report not written: " + error);
    return {};
  }
  engine_.GetLogger().Write(engine::LogLevel::Info, "bug report written to " + path);
  std::printf("bug report: %s (swingrun replay %s)\n", path.c_str(), path.c_str());
  std::fflush(stdout);
  return path;
}

}  // namespace app
