#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/Log.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Bytes that are not UTF-8: a lone continuation byte, a cut sequence, bytes that never appear in it.
const std::string kNotUtf8 = "\x80 \xc3\x28 \xff\xfe";

// Every line of `path` reads as a JSON value; the ones that do not, for the message.
std::vector<std::string> UnreadableLines(const fs::path& path) {
  std::vector<std::string> bad;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (nlohmann::json::parse(line, nullptr, false).is_discarded()) bad.push_back(line);
  }
  return bad;
}

class BadBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    data = scratch / "data";
  }
  Outcome Swing(const std::vector<std::string>& args) const {
    return RunToEnd(SWINGRUN_EXE, args, {{"HOME", (scratch / "home").string()}}, scratch.string());
  }

  testing_support::TempFolder folder;
  fs::path scratch, data;
};

// A profile whose store and analytics queue hold text that is not UTF-8 (a damaged file, another
// tool, an older build): every command that reads it runs to its end.
TEST_F(BadBytes, NoCommandStopsOnAProfileHoldingThem) {
  ASSERT_EQ(Swing({"bot", "--levels", "1", "--data", data.string()}).code, 0);
  {
    auto store = engine::SqliteSettingsStore::Open((data / "default.prefs.sqlite").string());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetString("Data", R"({"Game":{"Level":{"Value":1}},"Name":")" + kNotUtf8 + "\"}"));
    ASSERT_TRUE(store->SetString("nickname", kNotUtf8));
    ASSERT_TRUE(store->SetString("key " + kNotUtf8, "value"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "analytics_queue.sqlite").string().c_str(), &db), SQLITE_OK);
    const std::string insert =
        "INSERT INTO events (stream, name, properties, time_ms, session_id, device_id) VALUES ('events', '" + kNotUtf8 +
        "', '{\"text\":\"" + kNotUtf8 + "\"}', 1, 1, '" + kNotUtf8 + "')";
    EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const fs::path trace = scratch / "trace.jsonl";
  const std::vector<std::vector<std::string>> commands = {
      {"bot", "--levels", "2", "--trace", trace.string()},
      {"play", "--seconds", "2"},
      {"prefs", "list"},
      {"prefs", "get", "Data"},
      {"prefs", "get", "Data.unreadable"},
      {"prefs", "get", "nickname"},
      {"analytics"},
  };
  for (std::vector<std::string> args : commands) {
    const std::string name = args[0] + (args.size() > 2 && args[0] == "prefs" ? " " + args[2] : "");
    args.insert(args.end(), {"--data", data.string()});
    const Outcome r = Swing(args);
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    EXPECT_NE(r.out, "") << name;
  }
  EXPECT_EQ(UnreadableLines(trace), std::vector<std::string>());
  const Outcome events = Swing({"analytics", "--data", data.string()});
  EXPECT_NE(events.out.find("\"name\":\"\xef\xbf\xbd \xef\xbf\xbd("), std::string::npos)
      << "replaced, not dropped: " << events.out;
}

// The data folder's own name is outside the game's hands too: it turns up in what the log says about
// the profile (here, a damaged store moved aside), which the bot's trace carries.
TEST_F(BadBytes, ADataFolderNamedWithThemStillPlaysAndTraces) {
  const fs::path odd = scratch / ("profiles " + kNotUtf8);
  fs::create_directories(odd);
  std::ofstream(odd / "default.prefs.sqlite") << "not a database";
  const fs::path trace = scratch / "trace.jsonl";
  const Outcome r = Swing({"bot", "--levels", "1", "--data", odd.string(), "--trace", trace.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("played 1 levels"), std::string::npos) << r.out;
  EXPECT_EQ(UnreadableLines(trace), std::vector<std::string>());
  std::ifstream in(trace);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("not a readable database"), std::string::npos);
}

// The bot in this process: a log line with such bytes reaches the trace with them replaced.
TEST_F(BadBytes, TheBotTracesALogLineHoldingThem) {
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.tracePath = (scratch / "trace.jsonl").string();
  options.keepTrace = true;
  bot::BotSession session(options);
  std::string error;
  ASSERT_TRUE(session.Boot(&error)) << error;
  engine::Log::Warning("cannot read " + kNotUtf8);
  session.PlaySeconds(0.1f);
  session.End();
  bool found = false;
  for (const std::string& line : session.TraceLines()) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    found = found || j.value("text", "").rfind("cannot read \xef\xbf\xbd", 0) == 0;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(UnreadableLines(options.tracePath), std::vector<std::string>());
}

}  // namespace
