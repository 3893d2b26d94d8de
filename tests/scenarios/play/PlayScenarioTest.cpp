#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/GameObject.h"
#include "game/flow/LevelController.h"

namespace {

namespace fs = std::filesystem;

// A game played by the bot on the shipped content, with its profile in a folder of its own.
class PlayScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // With the process id: other checkouts on the machine run the same tests at the same time.
    data = fs::path(::testing::TempDir()) /
           (std::string("swingrun_") + info->name() + "_" + std::to_string(static_cast<long>(getpid())));
    fs::remove_all(data);
    fs::create_directories(data);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(data);
    if (!copy.empty()) fs::remove_all(copy);
  }

  // Boots a session on the shipped content; false with `bootError` set when the game cannot start.
  bool Start(const fs::path& folder, bool fresh, bot::BotSettings bot = {}, std::uint64_t seed = 7, int level = 0) {
    bot::SessionOptions options;
    options.startLevel = level;
    options.content = SWINGRUN_CONTENT_DIR;
    options.dataFolder = folder.string();
    options.fresh = fresh;
    options.seed = seed;
    options.levelTimeLimit = 180.0f;
    options.bot = bot;
    options.keepTrace = true;
    session = std::make_unique<bot::BotSession>(options);
    std::string error;
    if (!session->Boot(&error)) {
      bootError = error;
      return false;
    }
    return true;
  }

  // The coin total of the latest stored document in the trace.
  std::optional<int> LastWrittenCoins() const {
    std::optional<int> coins;
    for (const auto& line : session->TraceLines()) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object() || j.value("store", "") != "Data") continue;
      auto doc = nlohmann::json::parse(j.value("value", ""), nullptr, false);
      if (doc.is_object()) coins = doc["Game"]["Coins"]["Value"].get<int>();
    }
    return coins;
  }

  // Plays until `wins` levels have been won (lost ones are replayed); false past `attempts` levels.
  bool WinLevels(int wins, int attempts) {
    int won = 0;
    for (int i = 0; i < attempts && won < wins; ++i) {
      if (!session->PlayLevels(1)) return false;
      won += session->Results().back().won ? 1 : 0;
    }
    return won == wins;
  }

  fs::path data;
  fs::path copy;
  std::unique_ptr<bot::BotSession> session;
  std::string bootError;
};

#define START(folder, fresh, ...) ASSERT_TRUE(Start(folder, fresh, ##__VA_ARGS__)) << bootError

TEST_F(PlayScenario, BotWinsTheFirstLevelFromAFreshProfile) {
  START(data, true);
  ASSERT_TRUE(session->PlayLevels(1)) << "level 1 never ended";
  const bot::LevelResult& first = session->Results().at(0);
  EXPECT_EQ(first.level, 1);
  EXPECT_TRUE(first.won);
  EXPECT_GT(first.kills, 0);
  EXPECT_GE(first.bestCombo, 1);
  EXPECT_EQ(session->StoredLevel(), 1);  // a win is kept at once
  session->PlaySeconds(2.0f);            // the bot taps Next, which does not advance again
  EXPECT_EQ(session->StoredLevel(), 1);
}

TEST_F(PlayScenario, TheSameSeedPlaysTheSameGame) {
  // Testers replay a run by its seed, also a second time in the same process. The fourth level is
  // fought with a sword, whose cuts are worked out on the slicer's thread: they must land on the same
  // frames however busy the machine is, and nothing may follow where things happen to lie in memory.
  auto play = [&](const fs::path& folder) {
    fs::create_directories(folder);
    EXPECT_TRUE(Start(folder, true)) << bootError;
    EXPECT_TRUE(session->PlayLevels(4));
    std::vector<std::string> results;
    for (const bot::LevelResult& r : session->Results()) {
      results.push_back(std::to_string(r.level) + (r.won ? " won " : " lost ") + std::to_string(r.gameSeconds) +
                        " s, kills " + std::to_string(r.kills) + ", combo " + std::to_string(r.bestCombo) + ", coins " +
                        std::to_string(r.coins));
    }
    session.reset();
    return results;
  };
  copy = data.string() + "_again";
  const auto first = play(data);
  const auto second = play(copy);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
}

TEST_F(PlayScenario, ThreeWonLevelsStoreTheIndexAndEveryCollectedCoin) {
  // The bot looks at the win screen long enough for the last kills' coins to land and be written,
  // and the check comes before the next level's first kill.
  bot::BotSettings slowToTap;
  slowToTap.resultDelay = 4.0f;
  START(data, true, slowToTap);
  ASSERT_TRUE(WinLevels(3, 8));
  session->PlaySeconds(5.0f);  // flying coins land, the save window closes, Next is tapped
  EXPECT_EQ(session->StoredLevel(), 3);
  EXPECT_EQ(session->StoredCoins(), session->CoinsCollected());
  EXPECT_GT(session->CoinsCollected(), 0);
  EXPECT_EQ(LastWrittenCoins(), session->StoredCoins());
}

TEST_F(PlayScenario, FirstSixLevelsAreWonOneAfterAnother) {
  START(data, true);
  ASSERT_TRUE(WinLevels(6, 12)) << "levels played: " << session->Results().size();
  session->PlaySeconds(2.0f);
  EXPECT_EQ(session->StoredLevel(), 6);
  // Every level began with a run that reached the finish, and levels came in order, a lost one again.
  int expected = 1;
  bool running = false;
  for (const auto& line : session->TraceLines()) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    const std::string event = j.value("event", "");
    if (event == "level_start") {
      EXPECT_EQ(j.value("level", 0), expected);
      running = false;
    } else if (event == "run_start") {
      running = true;
    } else if (event == "level_end") {
      if (j.value("won", false)) {
        EXPECT_TRUE(running) << "level " << expected << " was won without a run";
        ++expected;
      }
    }
  }
  EXPECT_EQ(expected, 7);
}

TEST_F(PlayScenario, AnAimErrorWandersByTheSeedSoOtherSeedsMissElsewhere) {
  // The level report measures a weaker bot's win rate over seeds: its aim must wander differently with
  // each seed, and the same way again with the same one.
  bot::BotSettings unsteady;
  unsteady.aimError = 12.0f;
  int plays = 0;
  auto weaponPath = [&](std::uint64_t seed) {
    const fs::path folder = data / ("play" + std::to_string(++plays));
    fs::create_directories(folder);
    EXPECT_TRUE(Start(folder, true, unsteady, seed)) << bootError;
    std::vector<float> across;  // the weapon's offset across the track, twice a second of the run
    for (int i = 0; i < 12; ++i) {
      session->PlaySeconds(0.5f);
      LevelController* level = LevelController::Instance();
      if (!level || !level->Stick()) return across;
      across.push_back(level->Stick()->transform().Position().x);
    }
    session.reset();
    return across;
  };
  const std::vector<float> first = weaponPath(1);
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(weaponPath(1), first);
  EXPECT_NE(weaponPath(2), first);
  EXPECT_NE(weaponPath(3), first);
}

TEST_F(PlayScenario, LostLevelIsRestartedNotAdvanced) {
  bot::BotSettings idle;
  idle.gain = 0.0f;  // starts the run and then leaves the weapon alone
  idle.damping = 0.0f;
  idle.spinNudge = 0.0f;
  // Level 33: its first enemies stand 13 to 21 m ahead (the first levels' slow walkers fall over the
  // weapon at rest by themselves).
  START(data, true, idle, 7, 33);
  ASSERT_TRUE(session->PlayLevels(1));
  ASSERT_FALSE(session->Results().at(0).won);
  session->PlaySeconds(2.0f);  // the bot taps Retry
  EXPECT_EQ(session->StoredLevel(), 32);
  int starts = 0;
  for (const auto& line : session->TraceLines()) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "level_start") {
      EXPECT_EQ(j.value("level", 0), 33);
      ++starts;
    }
  }
  EXPECT_EQ(starts, 2);
}

TEST_F(PlayScenario, KilledMidLevelResumesTheSameLevelWithTheSavedCoins) {
  START(data, true);
  ASSERT_TRUE(WinLevels(1, 4));
  session->PlaySeconds(8.0f);  // into the next level
  const int level = session->StoredLevel();
  const std::optional<int> saved = LastWrittenCoins();
  ASSERT_TRUE(saved.has_value());
  // The process dies here: what is on disk now is all the next launch gets.
  copy = data.string() + "_killed";
  fs::remove_all(copy);
  fs::copy(data, copy, fs::copy_options::recursive);
  session.reset();

  ASSERT_TRUE(Start(copy, false)) << bootError;
  session->PlaySeconds(0.5f);
  EXPECT_EQ(session->StoredLevel(), level);
  EXPECT_EQ(session->StoredCoins(), *saved);
}

}  // namespace
