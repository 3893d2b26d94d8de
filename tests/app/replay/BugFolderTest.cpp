// The window's bug report: a folder with the record so far (closed with the state at the report), the
// screen, the last log lines and the facts, which `swingrun replay FOLDER` plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/BugReporter.h"
#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "report/ContentChecksum.h"
#include "tests/app/cli/ChildProcess.h"
#include "tests/support/LevelOneOptions.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json Info(const fs::path& folder) {
  std::ifstream in(folder / "info.json");
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(BugFolder, HoldsTheSessionSoFarAndReplaysToTheMomentOfTheReport) {
  testing_support::TempFolder scratch;
  bot::SessionOptions options = testing_support::LevelOneOptions();
  options.recordMemory = 1u << 20;
  options.recordHeader =
      nlohmann::json{{"command", "window"}, {"content_sha256", report::ContentChecksum(options.content)}}.dump();
  bot::BotSession session(options);
  std::string error;
  ASSERT_TRUE(session.Boot(&error)) << error;
  app::BugReporter reporter(session.Engine(), (scratch.Path() / "bugs").string(), options.content);
  session.PlaySeconds(4.0f);
  const std::vector<std::uint8_t> screen(64 * 32 * 4, 200);
  const fs::path folder = reporter.Report(session.Recorder(), screen, 64, 32);
  ASSERT_FALSE(folder.empty());
  for (const char* file : {"record.swrec", "screen.png", "log.txt", "info.json"}) {
    EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  }
  EXPECT_FALSE(fs::exists(folder.string() + ".part"));
  const nlohmann::json info = Info(folder);
  EXPECT_EQ(info.value("level", 0), 1);
  EXPECT_GT(info.value("game_time", 0.0), 3.9);
  EXPECT_TRUE(info.contains("profile"));
  // The game went on after the report: the record stops where the tester pressed the key.
  session.PlaySeconds(1.0f);
  const Outcome replayed = RunToEnd(SWINGRUN_EXE, {"replay", folder.string()}, {}, scratch.Path().string());
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("the replay matches the record: 240 frames"), std::string::npos) << replayed.out;

  // Without a record kept, the folder says why, and the replay refuses it.
  const fs::path bare = reporter.Report(nullptr, screen, 64, 32);
  ASSERT_FALSE(bare.empty());
  EXPECT_NE(bare, folder);
  EXPECT_FALSE(fs::exists(bare / "record.swrec"));
  EXPECT_NE(Info(bare).value("record_problem", "").find("--tester"), std::string::npos);
  EXPECT_EQ(RunToEnd(SWINGRUN_EXE, {"replay", bare.string()}, {}, scratch.Path().string()).code, 3);
}

}  // namespace
