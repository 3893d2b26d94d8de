#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/SqliteEventQueue.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiEventSystem.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Five levels played by the bot on the shipped content, then the profile's analytics queue read as
// `swingrun analytics` prints it: the level and advert events, in order.
class AdScenarioTest : public ::testing::Test {
 protected:
  // The bot's results, as "won" or "lost" per level, after five levels with the given fill rate.
  Lines PlayFiveLevels(float fillRate, float minInterval = 0.0f) {
    bot::SessionOptions options;
    options.content = SWINGRUN_CONTENT_DIR;
    options.dataFolder = data.string();
    options.fresh = true;
    options.seed = 7;
    options.levelTimeLimit = 180.0f;
    options.ads.fillRate = fillRate;
    options.ads.minInterval = minInterval;  // 0: no frequency cap, an interstitial at every level load
    bot::BotSession session(options);
    std::string error;
    EXPECT_TRUE(session.Boot(&error)) << error;
    EXPECT_TRUE(session.PlayLevels(5));
    Lines results;
    for (const auto& r : session.Results()) results.push_back(r.won ? "won" : "lost");
    return results;
  }

  Lines QueuedEvents() const {
    std::string error;
    auto queue = engine::SqliteEventQueue::Open((data / engine::AnalyticsServices::kQueueFileName).string(), &error);
    EXPECT_NE(queue, nullptr) << error;
    Lines out;
    if (!queue) return out;
    // The largest possible limit asks for the whole queue, oldest first, so the order of events
    // can be compared directly.
    for (const auto& e : queue->Oldest("events", std::numeric_limits<std::size_t>::max())) {
      for (const char* prefix : {"level_", "banner_", "interstitial_"}) {
        // A match at position 0 means the name starts with the prefix; other events are left out.
        // Empty properties add nothing, so a banner event is just its name, while a level event
        // reads like level_started {"level_id":1}.
        if (e.name.rfind(prefix, 0) == 0) out.push_back(e.name + (e.properties == "{}" ? "" : " " + e.properties));
      }
    }
    return out;
  }

  // A folder of this test's own: other checkouts on the machine run the same tests at the same time.
  testing_support::TempFolder folder;
  // Initialised from folder, so it must stay declared after it.
  fs::path data = folder.Path();
};

TEST_F(AdScenarioTest, FiveLevelsPlayedByTheBotQueueTheAdvertEventsAroundEachLevel) {
  struct Case {
    const char* name;
    float fill;
    bool completes;  // interstitials are displayed
  };
  for (const Case& c : {Case{"every advert fills", 1.0f, true}, Case{"no advert fills", 0.0f, false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(PlayFiveLevels(c.fill), Lines(5, "won")) << "adverts must not stop the bot winning";
    Lines expected;
    for (int level = 1; level <= 5; ++level) {
      const std::string id = R"({"level_id":)" + std::to_string(level) + "}";
      expected.push_back("level_started " + id);
      // The first level starts without an interstitial, so five levels give four. When nothing
      // fills, the started event is still queued but the complete one is missing; the banner
      // events are the same in both cases.
      if (level > 1) {
        expected.push_back(R"(interstitial_started {"placement":"level start"})");
        if (c.completes) expected.push_back(R"(interstitial_complete {"placement":"level start"})");
      }
      expected.push_back("banner_started");
      expected.push_back("level_completed " + id);
      expected.push_back("banner_completed");
    }
    EXPECT_EQ(QueuedEvents(), expected);
    // The next case begins with an empty folder, so its queue cannot contain events from this one.
    fs::remove_all(data);
    fs::create_directories(data);
  }
}

TEST_F(AdScenarioTest, TheShippedFrequencyCapLetsNoInterstitialShowInTheFirstMinuteOfPlay) {
  ASSERT_EQ(PlayFiveLevels(1.0f, -1.0f), Lines(5, "won"));
  // Every later level asks for one, as the game always does; the service answers "not ready" while
  // the cap holds, so fewer are displayed, and none at the second level, well inside the first minute.
  int started = 0, completed = 0, level = 0, firstCompleteLevel = 0;
  for (const std::string& line : QueuedEvents()) {
    if (line.rfind("level_started", 0) == 0) ++level;
    if (line.rfind("interstitial_started", 0) == 0) ++started;
    if (line.rfind("interstitial_complete", 0) == 0 && ++completed == 1) firstCompleteLevel = level;
  }
  EXPECT_EQ(started, 4);
  EXPECT_GE(completed, 1) << "five levels are more than a minute of play";
  EXPECT_LT(completed, started);
  EXPECT_GE(firstCompleteLevel, 3);
}

TEST_F(AdScenarioTest, HoldingTheTopRightCornerFiveSecondsLogsTheDebuggerWithoutKeyOrUnitIdentifiers) {
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.dataFolder = data.string();
  options.keepTrace = true;
  bot::BotSession session(options);
  std::string error;
  ASSERT_TRUE(session.Boot(&error)) << error;
  session.PlaySeconds(2.0f);
  engine::Engine& game = session.Engine();
  const engine::Vec2 corner = game.GetSystem<engine::InputState>().ScreenSize() - engine::Vec2(10.0f);
  auto& ui = game.GetSystem<engine::UiEventSystem>();
  ASSERT_NE(ui.Raycast(corner), nullptr);
  EXPECT_EQ(ui.Raycast(corner)->Name(), "MediationDebugger");
  const int finger = 7;  // the bot plays with its own
  ui.PointerDown(corner, finger);
  session.PlaySeconds(4.9f);
  engine::AdDesktopService& ads = *game.GetSystem<engine::AdServices>().Desktop();
  EXPECT_FALSE(ads.IsDebuggerOpen());
  session.PlaySeconds(0.2f);
  ui.PointerUp(corner, finger);
  session.PlaySeconds(0.1f);
  EXPECT_TRUE(ads.IsDebuggerOpen());

  Lines debugger;
  for (const auto& line : session.TraceLines()) {
    EXPECT_EQ(line.find("-house"), std::string::npos) << "a key or unit identifier was logged: " << line;
    if (line.find("mediation debugger") != std::string::npos || line.find(" unit 1: ") != std::string::npos) {
      debugger.push_back(line);
    }
  }
  ASSERT_EQ(debugger.size(), 4u) << "the service line and one line per unit";
  EXPECT_NE(debugger[1].find("rewarded unit 1: ready, retry attempt 0, last error none"), std::string::npos);
  // The interstitial is loaded and held back by the frequency cap in the first minute of play.
  EXPECT_NE(debugger[2].find("interstitial unit 1: ready, capped for "), std::string::npos);
  EXPECT_NE(debugger[2].find("retry attempt 0, last error none"), std::string::npos);
  EXPECT_NE(debugger[3].find("banner unit 1: shown"), std::string::npos);
}

}  // namespace
