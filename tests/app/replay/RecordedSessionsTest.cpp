// Sessions recorded in the window and by the bot (scripts/record-fixtures.sh) play back as they went.
// A change that alters play on purpose records them again in the same commit and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

struct Session {
  const char* record;
  const char* what;
  const char* ends;  // how the replay's summary ends: the stored level shows a win or a loss
};

TEST(RecordedSessions, PlayBackAsTheyWent) {
  const std::vector<Session> sessions = {
      {"level1-bot-win", "the bot wins level 1 in the window", "level 2,"},
      {"level1-lost-on-the-run", "a hand that holds still loses level 1 on the run", "level 1,"},
      {"level11-turns-by-hand", "a hand swinging about through level 11's turns", "level 11,"},
      {"level14-turns-bot-win", "the bot wins level 14, which turns", "level 15,"},
      {"level36-sword-bot-win", "the bot wins level 36 with the sword", "level 37,"},
  };
  testing_support::TempFolder scratch;
  const std::filesystem::path records = std::filesystem::path(SWINGRUN_SOURCE_DIR) / "tests/app/replay/records";
  for (const Session& s : sessions) {
    const std::string file = (records / (std::string(s.record) + ".swrec")).string();
    // Content edits that leave play alone (a colour, a sound) do not make the records stale: the
    // checkpoints judge.
    const Outcome replayed = RunToEnd(SWINGRUN_EXE, {"replay", file, "--other-content"}, {}, scratch.Path().string());
    EXPECT_EQ(replayed.code, 0) << s.what << ": " << replayed.err
                                << "\n(a change that alters play on purpose records these again: "
                                   "bash scripts/record-fixtures.sh, and says why)";
    EXPECT_NE(replayed.out.find(s.ends), std::string::npos) << s.what << ": " << replayed.out;
  }
}

}  // namespace
