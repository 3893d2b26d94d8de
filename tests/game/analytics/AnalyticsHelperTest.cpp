/*
 * Checks the static analytics helper through what it leaves behind: progression and social events,
 * development log entries and a level counter in the settings store. A level must be started
 * before it can be completed or failed, and the first end closes it. Completing raises the stored
 * counter, which names the next level, while failing leaves it alone.
 */
#include "game/analytics/AnalyticsHelper.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {

using analytics_test::GameRun;
using analytics_test::Lines;

class AnalyticsHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AnalyticsHelper::Init();
    // Without this frame the activation would still be pending when the tests look at the social
    // stream.
    run_.engine.RunFrames(1);  // the social platform finishes its start-up
  }
  std::shared_ptr<engine::MemorySettingsStore> store_ = std::make_shared<engine::MemorySettingsStore>();
  // Must stay declared after store_, because members are initialised in order and this one copies
  // that pointer.
  GameRun run_{store_};
};

TEST_F(AnalyticsHelperTest, InitStartsTheServicesAndRecordsOneAppActivation) {
  EXPECT_EQ(run_.Sent("social"), (Lines{"app_activated {}"}));
  ASSERT_FALSE(run_.Services().DevLog().Entries().empty());
  const auto& entry = run_.Services().DevLog().Entries().front();
  EXPECT_EQ(entry.key, "Init");
  EXPECT_EQ(entry.value, "");
  EXPECT_EQ(entry.category, "Analytics");
  EXPECT_EQ(entry.color, engine::DevLogColor::Green);

  AnalyticsHelper::Init();  // the platform is up now: the activation is recorded at once
  EXPECT_EQ(run_.Sent("social"), (Lines{"app_activated {}", "app_activated {}"}));
}

TEST_F(AnalyticsHelperTest, WinningCompletesTheLevelAndRaisesTheCounterOnce) {
  // Taken as a baseline, so only the save made by completing the level is counted.
  const int savesBefore = store_->SaveCount();
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::CompleteLevel();
  // The level is already closed, so this adds no event, no save and no second raise of the
  // counter.
  AnalyticsHelper::CompleteLevel();
  EXPECT_EQ(run_.Sent("progression"),
            (Lines{R"(start {"part1":"Game","part2":"Level_1"})", R"(complete {"part1":"Game","part2":"Level_1"})"}));
  EXPECT_EQ(store_->GetInt("AH_GA_Level", 0), 2);
  EXPECT_EQ(store_->SaveCount(), savesBefore + 1);  // written to disk at once

  AnalyticsHelper::StartLevel();
  EXPECT_EQ(run_.Sent("progression").back(), R"(start {"part1":"Game","part2":"Level_2"})");
}

TEST_F(AnalyticsHelperTest, FailThenRestartStartsTheSameLevelAgain) {
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::FailLevel();
  AnalyticsHelper::FailLevel();
  AnalyticsHelper::StartLevel();
  EXPECT_EQ(run_.Sent("progression"),
            (Lines{R"(start {"part1":"Game","part2":"Level_1"})", R"(fail {"part1":"Game","part2":"Level_1"})",
                   R"(start {"part1":"Game","part2":"Level_1"})"}));
  // Level_1 is the default for a store without the key; failing writes nothing, so the restart
  // gets the same name.
  EXPECT_FALSE(store_->HasKey("AH_GA_Level"));
}

TEST_F(AnalyticsHelperTest, ALevelEndWithoutAStartReportsNothing) {
  AnalyticsHelper::CompleteLevel();
  AnalyticsHelper::FailLevel();
  EXPECT_TRUE(run_.Sent("progression").empty());
  EXPECT_FALSE(store_->HasKey("AH_GA_Level"));
}

TEST_F(AnalyticsHelperTest, TheCounterGoesOnFromWhatTheStoreHolds) {
  store_->SetInt("AH_GA_Level", 9);
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::CompleteLevel();
  // The event carries the number before the raise: a stored 9 reports Level_9 and leaves 10 for
  // the next start.
  EXPECT_EQ(run_.Sent("progression").back(), R"(complete {"part1":"Game","part2":"Level_9"})");
  EXPECT_EQ(store_->GetInt("AH_GA_Level", 0), 10);
  EXPECT_EQ(run_.Services().DevLog().Entries().back().key, "CompleteLevel");
  EXPECT_EQ(run_.Services().DevLog().Entries().back().value, "Level_9");
}

}  // namespace
