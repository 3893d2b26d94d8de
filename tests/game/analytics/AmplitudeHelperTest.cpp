/*
 * Checks which analytics events the helper records, and in what form, by running whole game
 * sessions against an in-memory settings store. A helper becomes active on the first frame: it
 * sends its session events then, and later calls append to the "events" stream as a name followed
 * by JSON properties. The session count lives in the store, so two runs sharing it behave like two
 * launches on one device. A table of cases covers the event methods one by one.
 */
#include <functional>

#include "game/analytics/AmplitudeHelper.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {

using analytics_test::GameRun;
using analytics_test::Lines;

class AmplitudeHelperTest : public ::testing::Test {
 protected:
  // Sets the key before any frame runs, since the helper starts its session on the first one. The
  // caller must still run a frame before it sends events.
  AmplitudeHelper& AddHelper(GameRun& run) {
    auto& helper = run.engine.CreateObject("Analytics").AddComponent<AmplitudeHelper>();
    helper.apiKey = "game-key";
    return helper;
  }
  // Held by the fixture and shared with each GameRun, so saved values outlast a run's engine.
  // Every test gets a new, empty store.
  std::shared_ptr<engine::MemorySettingsStore> store_ = std::make_shared<engine::MemorySettingsStore>();
};

TEST_F(AmplitudeHelperTest, FirstLaunchSendsSessionFirstThenTheSecondLaunchOnlyCountsOn) {
  {
    // The inner scope ends this run and its engine before the second begins, leaving the store as
    // the only link between them.
    GameRun first(store_);
    AddHelper(first);
    first.engine.RunFrames(1);
    EXPECT_EQ(first.Sent("events"),
              (Lines{"session_first {}", R"(session_started {"session_count":1,"custom_id":"device-42"})"}));
    // The store holds the number for the next launch: the first run sends 1 and leaves 2, the
    // second sends 2 and leaves 3.
    EXPECT_EQ(store_->GetInt("session_count", 0), 2);
  }
  GameRun second(store_);
  AddHelper(second);
  second.engine.RunFrames(1);
  EXPECT_EQ(second.Sent("events"), (Lines{R"(session_started {"session_count":2,"custom_id":"device-42"})"}));
  EXPECT_EQ(store_->GetInt("session_count", 0), 3);
}

TEST_F(AmplitudeHelperTest, EventsBeforeTheFirstFrameAreDroppedSilently) {
  GameRun run(store_);
  AmplitudeHelper& helper = AddHelper(run);
  helper.LevelStarted(1);
  helper.SendEvent("custom");
  EXPECT_TRUE(run.Sent("events").empty());
  run.engine.RunFrames(1);
  // Only this call may show up in the list below. Had the earlier ones been queued instead of
  // dropped, a second level_started and a custom event would appear as well.
  helper.LevelStarted(1);
  EXPECT_EQ(run.Sent("events"),
            (Lines{"session_first {}", R"(session_started {"session_count":1,"custom_id":"device-42"})",
                   R"(level_started {"level_id":1})"}));
}

TEST_F(AmplitudeHelperTest, TheFirstHelperKeepsTheSlotUntilItIsDestroyed) {
  GameRun run(store_);
  AmplitudeHelper& first = AddHelper(run);
  // The later helper neither takes over the slot now nor inherits it when the first is destroyed,
  // which is why the accessor ends up null while this one still exists.
  AddHelper(run);
  EXPECT_EQ(AmplitudeHelper::Inctance(), &first);
  run.engine.Destroy(*first.gameObject());
  run.engine.RunFrames(1);
  EXPECT_EQ(AmplitudeHelper::Inctance(), nullptr);
}

TEST_F(AmplitudeHelperTest, TheApiKeyIsNeitherLoggedNorQueued) {
  GameRun run(store_);
  // Capturing begins before the helper is added, so lines logged during its start-up are searched
  // too.
  engine::LogCapture log;
  AmplitudeHelper& helper = AddHelper(run);
  helper.apiKey = "secret-api-key-91";
  run.engine.RunFrames(1);
  helper.LevelCompleted(4);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(helper.apiKey), std::string::npos) << line.text;
  for (const auto& sent : run.Sent("")) EXPECT_EQ(sent.find(helper.apiKey), std::string::npos) << sent;
}

struct EventCase {
  const char* label;
  std::function<void(AmplitudeHelper&)> send;
  // Compared as exact text, so property order, spacing and number format all count.
  const char* expected;  // "name {properties}"
};

// Joins the fixture's store and AddHelper with a table row, which the test body reads through
// GetParam().
class AmplitudeEvents : public AmplitudeHelperTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AmplitudeEvents, SendsTheNamedEventWithItsProperties) {
  GameRun run(store_);
  AmplitudeHelper& helper = AddHelper(run);
  run.engine.RunFrames(1);
  GetParam().send(helper);
  // The empty store makes the first frame send session_first and session_started, so the event
  // under test comes third. If it were dropped, back() would be session_started and the comparison
  // would fail.
  EXPECT_EQ(run.Sent("events").back(), GetParam().expected);
}

// The label becomes the last part of the test's name, so labels must be unique and use only
// letters and digits. In the numbered events the number appears in both the name and the
// properties: 3 gives tutorial_3_started with "number":3, and even -1 is written out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, AmplitudeEvents,
    ::testing::Values(
        EventCase{"LevelStarted", [](AmplitudeHelper& h) { h.LevelStarted(1); }, R"(level_started {"level_id":1})"},
        EventCase{"LevelCompleted", [](AmplitudeHelper& h) { h.LevelCompleted(6); },
                  R"(level_completed {"level_id":6})"},
        EventCase{"LevelFailed", [](AmplitudeHelper& h) { h.LevelFailed(2); }, R"(level_failed {"level_id":2})"},
        EventCase{"LevelRestart", [](AmplitudeHelper& h) { h.LevelRestart(2); }, R"(level_restart {"level_id":2})"},
        EventCase{"InterstitialStarted", [](AmplitudeHelper& h) { h.InterstitialStarted("level start"); },
                  R"(interstitial_started {"placement":"level start"})"},
        EventCase{"InterstitialComplete", [](AmplitudeHelper& h) { h.InterstitialComplete("level start"); },
                  R"(interstitial_complete {"placement":"level start"})"},
        EventCase{"BannerStarted", [](AmplitudeHelper& h) { h.BannerStarted(); }, "banner_started {}"},
        EventCase{"BannerCompleted", [](AmplitudeHelper& h) { h.BannerCompleted(); }, "banner_completed {}"},
        EventCase{"TutorialStarted", [](AmplitudeHelper& h) { h.TutorialStarted(); }, "tutorial_started {}"},
        EventCase{"TutorialNStarted", [](AmplitudeHelper& h) { h.TutorialNStarted(3); },
                  R"(tutorial_3_started {"number":3})"},
        EventCase{"TutorialNCompleted", [](AmplitudeHelper& h) { h.TutorialNCompleted(12); },
                  R"(tutorial_12_completed {"number":12})"},
        EventCase{"TutorialCompleted", [](AmplitudeHelper& h) { h.TutorialCompleted(); }, "tutorial_completed {}"},
        EventCase{"LevelPartNStarted", [](AmplitudeHelper& h) { h.LevelPartNStarted(7, 2); },
                  R"(level_part_2_started {"level_id":7,"number":2})"},
        EventCase{"LevelPartNFinished", [](AmplitudeHelper& h) { h.LevelPartNFinished(7, -1); },
                  R"(level_part_-1_finished {"level_id":7,"number":-1})"},
        EventCase{"UsedBooster", [](AmplitudeHelper& h) { h.UsedBooster(5); }, R"(used_booster {"level_id":5})"},
        EventCase{"RewardedStarted", [](AmplitudeHelper& h) { h.RewardedStarted("shop"); },
                  R"(rewarded_started {"placement":"shop"})"},
        EventCase{"RewardedComplete", [](AmplitudeHelper& h) { h.RewardedComplete("shop"); },
                  R"(rewarded_complete {"placement":"shop"})"},
        EventCase{"PurchaseSuccess", [](AmplitudeHelper& h) { h.PurchaseSuccess(); }, "purchase_success {}"},
        EventCase{"PurchaseInappSuccess", [](AmplitudeHelper& h) { h.PurchaseInappSuccess(); },
                  "purchase_inapp_success {}"},
        EventCase{"PurchaseSubscriptionSuccess", [](AmplitudeHelper& h) { h.PurchaseSubscriptionSuccess(); },
                  "purchase_subscription_success {}"},
        EventCase{"SubscriptionShow", [](AmplitudeHelper& h) { h.SubscriptionShow(); }, "subscription_show {}"},
        EventCase{"SendEventWithProperties",
                  [](AmplitudeHelper& h) {
                    // The keys are deliberately not in alphabetical order: the output must keep
                    // the order given. Numbers and booleans stay unquoted, while the string gets
                    // quotes.
                    h.SendEvent("custom", {{"b", 1}, {"a", "x"}, {"f", 0.5}, {"ok", true}});
                  },
                  R"(custom {"b":1,"a":"x","f":0.5,"ok":true})"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
