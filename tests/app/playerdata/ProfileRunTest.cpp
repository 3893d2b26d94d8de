#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class ProfileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    data = scratch / "data";
  }
  // HOME points into the scratch folder, so a run that falls back on its home directory does not
  // touch the real one of whoever runs the tests.
  std::map<std::string, std::string> Env() const { return {{"HOME", (scratch / "home").string()}}; }
  Outcome Swing(const std::vector<std::string>& args) const {
    return RunToEnd(SWINGRUN_EXE, args, Env(), scratch.string());
  }

  testing_support::TempFolder folder;
  fs::path scratch, data;
};

// Another process holds the write lock of a profile's store for as long as it lives.
class StoreWriteLock {
 public:
  // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
  // first write. The bot may be in the middle of a save at that moment, so the busy timeout
  // retries for up to 10 seconds. Callers must check Held() before relying on the lock.
  explicit StoreWriteLock(const fs::path& store) {
    sqlite3_open(store.string().c_str(), &db_);
    sqlite3_busy_timeout(db_, 10000);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The transaction never wrote anything, so rolling it back only gives up the lock and leaves the
  // store as the bot left it.
  ~StoreWriteLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  // A copy would roll back and close the same connection a second time.
  StoreWriteLock(const StoreWriteLock&) = delete;
  StoreWriteLock& operator=(const StoreWriteLock&) = delete;
  bool Held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

TEST_F(ProfileRun, ABotRunWhoseSavesTheStoreRefusedSaysSoAndFails) {
  ChildProcess bot(SWINGRUN_EXE, {"bot", "--levels", "6", "--data", data.string()}, Env(), scratch.string());
  // Waiting for the first level's line means the store exists and the bot is under way before the
  // lock is taken; with six levels asked for, there are still later saves to be refused.
  ASSERT_TRUE(bot.WaitForOutput("level 1 (")) << bot.Err();
  StoreWriteLock lock(data / "default.prefs.sqlite");
  ASSERT_TRUE(lock.Held());
  // The lock is held until the end of the test, so the bot has to finish while its store still
  // refuses writes.
  const int code = bot.Wait(std::chrono::seconds(120));
  EXPECT_EQ(code, 1) << bot.Out() << bot.Err();
  EXPECT_NE(bot.Out().find("; NOT STORED level "), std::string::npos) << bot.Out();
  // The two summaries differ in case, so this search does not match the "NOT STORED" text expected
  // above.
  EXPECT_EQ(bot.Out().find("; stored level "), std::string::npos) << bot.Out();
  EXPECT_NE(bot.Err().find("the progress could not be saved"), std::string::npos) << bot.Err();
}

TEST_F(ProfileRun, AStoredRunSaysStored) {
  const Outcome r = Swing({"bot", "--levels", "1", "--data", data.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("; stored level 2, coins "), std::string::npos) << r.out;
  // The game let go of the profile, and its lock file went with it.
  EXPECT_TRUE(fs::exists(data / "default.prefs.sqlite"));
  EXPECT_FALSE(fs::exists(data / "default.lock"));
}

// While a game holds the profile, the prefs commands that write are refused (its next save would write
// over them, or they over its progress) and change nothing; the reading ones still read.
TEST_F(ProfileRun, PrefsWritesWaitForTheGameThatHoldsTheProfile) {
  const std::string where = data.string();
  ASSERT_EQ(Swing({"prefs", "set", "tester", "5", "--data", where}).code, 0);
  ChildProcess game(SWINGRUN_EXE, {"bot", "--levels", "100000", "--data", where}, Env(), scratch.string());
  ASSERT_TRUE(game.WaitForOutput("level 1 (")) << game.Err();
  const std::string refusal = "swingrun prefs: profile 'default' in " + where + " is in use by another game (process ";
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"set", "tester", "6"}, {"delete", "tester"}, {"delete-all"}}) {
    std::vector<std::string> args{"prefs"};
    args.insert(args.end(), words.begin(), words.end());
    args.insert(args.end(), {"--data", where});
    const Outcome r = Swing(args);
    EXPECT_EQ(r.code, 1) << words[0] << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(refusal), std::string::npos) << words[0] << ": " << r.err;
  }
  const Outcome read = Swing({"prefs", "get", "tester", "--data", where});
  EXPECT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out, "5\n");
  game.Signal(SIGKILL);
  game.Wait(std::chrono::seconds(30));
  // A killed game leaves its lock file; it holds nothing.
  EXPECT_TRUE(fs::exists(data / "default.lock"));
  const Outcome set = Swing({"prefs", "set", "tester", "6", "--data", where});
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_EQ(Swing({"prefs", "get", "tester", "--data", where}).out, "6\n");
}

// Where nothing can be kept, neither the game nor the bot starts: the reason, exit status 1 (a
// profile name that would leave the data folder is refused as a bad option, 2), and nothing is made
// outside the data folder.
struct NowhereToSave {
  // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  std::vector<std::string> args;  // after the command; {data} stands for the scratch data folder
  int code;
  std::string message;
};

class NothingCanBeSaved : public ProfileRun, public ::testing::WithParamInterface<NowhereToSave> {};

// The plain file made here is what the first two table rows use as a data folder, or as the parent
// of one.
TEST_P(NothingCanBeSaved, PlayAndBotRefuseToStart) {
  fs::create_directories(data);
  std::ofstream(data / "file") << "a file";
  for (const char* command : {"play", "bot"}) {
    std::vector<std::string> args{command, "--seconds", "1"};
    for (const std::string& a : GetParam().args) {
      // "{data}" is 6 characters long, so "{data}/file" becomes the data folder's path followed by
      // "/file". The mark counts only at the start of an argument; others, such as
      // "/proc/swingrun-profiles", pass unchanged.
      args.push_back(a.rfind("{data}", 0) == 0 ? data.string() + a.substr(6) : a);
    }
    const Outcome r = Swing(args);
    EXPECT_EQ(r.code, GetParam().code) << command << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << command << ": " << r.err;
    // Neither command may print its closing summary, which would mean that it had played after
    // all.
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << command << ": " << r.out;
    EXPECT_EQ(r.out.find("played "), std::string::npos) << command << ": " << r.out;
  }
  std::vector<std::string> made;
  // The search starts at scratch, not at data, because "../../escaped" taken from data/profiles
  // would land in scratch itself. It also covers the home folder given to the child.
  for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".sqlite") != std::string::npos || name.find(".lock") != std::string::npos) {
      made.push_back(entry.path().string());
    }
  }
  // Comparing with an empty list, not just a size, makes a failure print the paths that were made.
  EXPECT_EQ(made, std::vector<std::string>());
}

// /proc is used for the folder that cannot be made because the kernel refuses new directories
// there even to root, where permission bits on an ordinary folder would not stop a test run as
// root.
INSTANTIATE_TEST_SUITE_P(
    Table, NothingCanBeSaved,
    ::testing::Values(
        NowhereToSave{"DataFolderIsAFile", {"--data", "{data}/file"}, 1, "Not a directory"},
        NowhereToSave{"DataFolderBelowAFile", {"--data", "{data}/file/profiles"}, 1, "Not a directory"},
        NowhereToSave{"DataFolderThatCannotBeMade",
                      {"--data", "/proc/swingrun-profiles"},
                      1,
                      "cannot hold profile 'default' in /proc/swingrun-profiles"},
        NowhereToSave{"ProfileLeavingTheFolder",
                      {"--data", "{data}/profiles", "--profile", "../../escaped"},
                      2,
                      "invalid profile name"},
        NowhereToSave{"ProfileThatIsAPath", {"--data", "{data}", "--profile", "/tmp/x"}, 2, "invalid profile name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bot run of many levels keeps none of its trace in memory unless asked to: the trace goes to its file.
TEST_F(ProfileRun, ALongBotRunKeepsNoTraceInMemory) {
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.tracePath = (scratch / "trace.jsonl").string();
  bot::BotSession session(options);
  std::string error;
  ASSERT_TRUE(session.Boot(&error)) << error;
  ASSERT_TRUE(session.PlayLevels(2));
  EXPECT_EQ(session.TraceLines().size(), 0u);
  session.End();
  std::ifstream in(options.tracePath);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_GT(lines, 20);
}

}  // namespace
