// Bot runs on one profile killed (SIGKILL) at random moments, again and again: after each kill the
// profile must be whole. SWINGRUN_CRASH_KILLS sets how many kills (default 30) and
// SWINGRUN_CRASH_SEED the seed of the moments (printed, so that a failing loop can be replayed);
// `make soak` runs the long loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/platform/SqliteSettingsStore.h"
#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  return std::strtoull(v, nullptr, 10);
}

// One database file opened for reading only, for the checks.
class ReadOnlyDatabase {
 public:
  explicit ReadOnlyDatabase(const fs::path& path) {
    if (sqlite3_open_v2(path.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
    }
    if (db_) sqlite3_busy_timeout(db_, 5000);
  }
  ~ReadOnlyDatabase() { sqlite3_close(db_); }
  ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
  ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

  // Every row of `sql`, each column as text; an empty list with Error() set when the query fails.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* st = nullptr;
    if (!error_.empty() || sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      if (error_.empty()) error_ = sqlite3_errmsg(db_);
      return rows;
    }
    int rc = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* text = sqlite3_column_text(st, i);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return rows;
  }
  // "ok" when SQLite finds the file whole.
  std::string IntegrityCheck() {
    auto rows = Rows("PRAGMA integrity_check");
    return rows.empty() ? "no answer: " + error_ : rows[0][0];
  }
  const std::string& Error() const { return error_; }

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

// What the profile held after one kill, and what must never happen between two of them.
struct ProfileState {
  int level = 0;  // the stored level index
  int coins = 0;
  std::map<long long, std::string> rows;     // queued analytics rows by sequence number
  std::map<std::string, long long> dropped;  // rows each stream dropped at its cap
  std::set<long long> completedLevels;       // levels whose completion was recorded
};

class ProfileChecker {
 public:
  explicit ProfileChecker(fs::path data) : data_(std::move(data)) {}

  // The problems found in the profile now, compared with what was found at the previous look; among
  // them a level whose completion is queued but which the save has not moved past (it would be played
  // again).
  std::vector<std::string> Check() {
    std::vector<std::string> problems;
    ProfileState now;
    CheckStore(now, problems);
    CheckQueue(now, problems);
    if (now.level < last_.level) Problem(problems, "the level went back from ", last_.level, now.level);
    if (now.coins < last_.coins) Problem(problems, "the coins went back from ", last_.coins, now.coins);
    for (const auto& [seq, row] : last_.rows) {
      auto it = now.rows.find(seq);
      if (it == now.rows.end()) {
        lost_[Stream(row)] += 1;
      } else if (it->second != row) {
        problems.push_back("queued row " + std::to_string(seq) + " changed: " + row + " -> " + it->second);
      }
    }
    // Rows leave the queue only at a stream's cap, and are counted then.
    for (const auto& [stream, count] : lost_) {
      if (count > now.dropped[stream]) {
        problems.push_back(std::to_string(count) + " rows of stream '" + stream + "' were lost, " +
                           std::to_string(now.dropped[stream]) + " dropped at the cap");
      }
    }
    const long long completed = now.completedLevels.empty() ? 0 : *now.completedLevels.rbegin();
    const long long lastCompleted = last_.completedLevels.empty() ? 0 : *last_.completedLevels.rbegin();
    const bool sameAsBefore = completed == lastCompleted && now.level == last_.level;
    if (now.level < completed && !sameAsBefore) {
      problems.push_back("the completion of level " + std::to_string(completed) +
                         " is queued but the stored level index is " + std::to_string(now.level));
    }
    last_ = std::move(now);
    return problems;
  }

  int Level() const { return last_.level; }

 private:
  static void Problem(std::vector<std::string>& problems, const std::string& what, int before, int now) {
    problems.push_back(what + std::to_string(before) + " to " + std::to_string(now));
  }
  static std::string Stream(const std::string& row) { return row.substr(0, row.find('|')); }

  void CheckStore(ProfileState& now, std::vector<std::string>& problems) {
    const fs::path path = data_ / "default.prefs.sqlite";
    if (!fs::exists(path)) return;
    {
      ReadOnlyDatabase db(path);
      if (const std::string ok = db.IntegrityCheck(); ok != "ok") problems.push_back("store integrity: " + ok);
    }
    std::string error;
    auto store = engine::SqliteSettingsStore::OpenForReading(path.string(), &error);
    if (!store) {
      problems.push_back("the store does not open: " + error);
      return;
    }
    for (const std::string& key : store->Keys()) {
      if (key.rfind("Data.unreadable", 0) == 0) problems.push_back("a save was found unreadable: " + key);
    }
    now.level = last_.level;
    now.coins = last_.coins;
    if (!store->HasKey("Data")) {
      if (last_.level > 0 || last_.coins > 0) problems.push_back("the save is gone");
      return;
    }
    const auto save = nlohmann::json::parse(store->GetString("Data"), nullptr, false);
    if (!save.is_object()) {
      problems.push_back("the save does not parse: " + store->GetString("Data"));
      return;
    }
    now.level = save["Game"]["Level"].value("Value", 0);
    now.coins = save["Game"]["Coins"].value("Value", 0);
  }

  void CheckQueue(ProfileState& now, std::vector<std::string>& problems) {
    const fs::path path = data_ / "analytics_queue.sqlite";
    if (!fs::exists(path)) return;
    ReadOnlyDatabase db(path);
    if (const std::string ok = db.IntegrityCheck(); ok != "ok") problems.push_back("queue integrity: " + ok);
    std::set<std::string> seen;
    for (const auto& r :
         db.Rows("SELECT seq, stream, name, properties, time_ms, session_id FROM events ORDER BY seq")) {
      const std::string row = r[1] + "|" + r[2] + "|" + r[3] + "|" + r[4] + "|" + r[5];
      const long long seq = std::stoll(r[0]);
      now.rows[seq] = row;
      if (!seen.insert(row).second) problems.push_back("queued twice: " + row);
      if (r[1] != "events" || (r[2] != "level_started" && r[2] != "level_completed")) continue;
      const auto properties = nlohmann::json::parse(r[3], nullptr, false);
      const long long level = properties.is_object() ? properties.value("level_id", -1LL) : -1LL;
      if (r[2] == "level_completed") {
        now.completedLevels.insert(level);
      } else if (now.completedLevels.count(level) != 0 && last_.rows.count(seq) == 0) {
        problems.push_back("level " + std::to_string(level) + " started again after its completion was queued");
      }
    }
    for (const auto& r : db.Rows("SELECT stream, count FROM dropped")) now.dropped[r[0]] = std::stoll(r[1]);
    if (!db.Error().empty()) problems.push_back("the queue cannot be read: " + db.Error());
  }

  fs::path data_;
  ProfileState last_;
  std::map<std::string, long long> lost_;
};

TEST(CrashLoop, KilledBotRunsNeverDamageTheProfile) {
  const std::uint64_t kills = EnvNumber("SWINGRUN_CRASH_KILLS", 30);
  const std::uint64_t seed = EnvNumber("SWINGRUN_CRASH_SEED", 28061);
  std::printf("crash loop: %llu kills, seed %llu (SWINGRUN_CRASH_SEED=%llu replays it)\n",
              static_cast<unsigned long long>(kills), static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed));
  testing_support::TempFolder folder;
  const fs::path data = folder.Path() / "data";
  const std::map<std::string, std::string> env{{"HOME", (folder.Path() / "home").string()}};
  // How long this build takes to boot and play a level, on a profile of its own.
  const auto start = std::chrono::steady_clock::now();
  const Outcome first = RunToEnd(SWINGRUN_EXE, {"bot", "--levels", "1", "--data", (folder.Path() / "timing").string()},
                                 env, folder.Path().string());
  ASSERT_EQ(first.code, 0) << first.err;
  const auto level = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937_64 random(seed);
  // From before the profile is opened to a level or two into the run. The later levels take longer
  // than the first: while kills stop reaching a win, the span grows (up to three times its start),
  // so that the moments around a win are still tried.
  const double firstSpan = static_cast<double>(level.count()) * 5 / 2;
  double span = firstSpan;
  ProfileChecker checker(data);
  std::uint64_t failures = 0;
  for (std::uint64_t i = 0; i < kills; ++i) {
    const int ms = std::uniform_int_distribution<int>(0, static_cast<int>(span))(random);
    const int levelBefore = checker.Level();
    const std::string runSeed = std::to_string(random() % 1000);
    std::vector<std::string> problems;
    {
      ChildProcess bot(SWINGRUN_EXE, {"bot", "--levels", "100000", "--seed", runSeed, "--data", data.string()}, env,
                       folder.Path().string());
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      bot.Signal(SIGKILL);
      const int code = bot.Wait(std::chrono::seconds(30));
      if (code != 128 + SIGKILL) {
        problems.push_back("the run ended with " + std::to_string(code) + " before its kill: " + bot.Err());
      }
    }
    for (const std::string& p : checker.Check()) problems.push_back(p);
    if (checker.Level() == levelBefore) span = std::min(span * 1.05, 3 * firstSpan);
    if (!problems.empty()) {
      ++failures;
      for (const std::string& p : problems) {
        ADD_FAILURE() << "kill " << i + 1 << " (" << ms << " ms into the run, seed " << seed << "): " << p;
      }
    }
  }
  std::printf("crash.kills %llu\ncrash.failures %llu\ncrash.stored_level %d\n", static_cast<unsigned long long>(kills),
              static_cast<unsigned long long>(failures), checker.Level());
  EXPECT_GT(checker.Level(), 0) << "no kill came late enough for a level to be won";
}

}  // namespace
