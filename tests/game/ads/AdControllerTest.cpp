/*
 * Plays a three-level game over the desktop ad service and checks when banners and interstitials
 * are asked for as levels load and end. Boot sets up the store, the ad settings and the scenes,
 * then ticks until the first level has loaded. From there each test moves simulated time on and
 * ends or changes levels through the game's own calls. The outcome is read from the captured log,
 * from the recorded analytics events and from the ad service's own state, which may differ: a
 * request can be logged without an ad appearing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "game/ads/AdController.h"
#include "game/ads/AppLovinHelper.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"
#include "game/flow/MainSceneFixture.h"
#include "game/save/TestStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game booted from a main scene with the session, the loader, the analytics helper, the ad helper
// and the ad controller, over the desktop ad service, with three level scenes.
class AdControllerTest : public ::testing::Test {
 protected:
  // May run more than once in a test. Engine and log are new each time, while the store's shared
  // part and the load count belong to the fixture and carry over.
  void Boot(float fillRate = 1.0f, float latency = 0.5f) {
    engine = std::make_unique<engine::Engine>();
    log = std::make_unique<engine::LogCapture>();
    engine->GetSystem<engine::Platform>().SetStore(std::make_unique<test_support::TestStore>(shared));
    engine::AdSettings settings;
    settings.fillRate = fillRate;
    settings.latency = latency;
    // Set before the scene loads, so the ad helper created there meets these settings from its
    // first frame.
    desktop().Configure(settings);
    // The session's main scene, with the ad helper and the controller beside its components.
    std::vector<engine::SceneEntry> list = flow_test::SceneList(3);
    // The capture copies the original builder before the entry is overwritten, so the new builder
    // calls the old one and not itself. If the old one fails, the failure is passed on and no ad
    // objects are made.
    list[0].build = [session = list[0].build](engine::Engine& e) {
      if (!session(e)) return false;
      auto& helper = e.CreateObject("AppLovinHelper").AddComponent<AppLovinHelper>();
      helper.sdkKey = "key";
      helper.androidInterstitialId = "inter";
      helper.androidRewardedId = "rewarded";
      helper.androidBannerId = "banner";
      e.CreateObject("AdController").AddComponent<AdController>();
      return true;
    };
    engine->Scenes().SetSceneList(std::move(list));
    ASSERT_TRUE(engine->Scenes().LoadScene(0));
    LevelsController::Instance()->OnLevelLoaded.Add([this] { ++loads; });
    RunUntilLoaded();
  }

  engine::AdDesktopService& desktop() { return *engine->GetSystem<engine::AdServices>().Desktop(); }

  // Waits for a load that finishes after this call, for at most 120 frames, or 2 s of game time.
  // It compares with the count at entry because loads is never reset.
  void RunUntilLoaded() {
    const int before = loads;
    for (int i = 0; i < 120 && loads == before; ++i) engine->Tick(kFrame);
    ASSERT_GT(loads, before) << "the level never finished loading";
  }

  // The ad lines of the log, in order.
  std::vector<std::string> AdLines() const {
    std::vector<std::string> out;
    for (const auto& line : log->Lines()) {
      for (const char* text : {"ShowInter", "Inter complete", "ShowBanner", "HideBanner"}) {
        // The whole line must match, so other messages that mention a banner are left out.
        if (line.text == text) out.push_back(line.text);
      }
    }
    return out;
  }
  // The advert events sent to the analytics, as "name {properties}".
  std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (const auto& ev : engine->GetSystem<engine::AnalyticsServices>().Recorded("events")) {
      if (ev.name.rfind("banner_", 0) == 0 || ev.name.rfind("interstitial_", 0) == 0) {
        // Empty properties are dropped, so a banner event compares as its bare name and an
        // interstitial one as name and placement.
        out.push_back(ev.name + (ev.properties.empty() || ev.properties == "{}" ? "" : " " + ev.properties));
      }
    }
    return out;
  }
  bool BannerShown() {
    const auto banners = desktop().Banners();
    // A second banner counts as a failure too, even if the first is shown.
    return banners.size() == 1 && banners[0].shown;
  }

  std::shared_ptr<test_support::TestStore::Shared> shared = std::make_shared<test_support::TestStore::Shared>();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;
  int loads = 0;
};

using Lines = std::vector<std::string>;
const std::string kStarted = R"(interstitial_started {"placement":"level start"})";
const std::string kComplete = R"(interstitial_complete {"placement":"level start"})";

TEST_F(AdControllerTest, TheFirstLevelOfTheRunShowsTheBannerASecondLaterAndNoInterstitial) {
  Boot();
  engine->RunSeconds(0.9f);
  EXPECT_EQ(AdLines(), Lines{});
  EXPECT_FALSE(BannerShown());
  // Now 1.1 s after the load, just past the one-second delay that 0.9 s had not reached.
  engine->RunSeconds(0.2f);
  EXPECT_EQ(AdLines(), Lines{"ShowBanner"});
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(AdEvents(), Lines{"banner_started"});
  engine->RunSeconds(5.0f);
  EXPECT_EQ(AdLines(), Lines{"ShowBanner"});
  EXPECT_FALSE(desktop().CurrentCard().has_value());
}

TEST_F(AdControllerTest, AWinThenContinueAndALossThenRetryBothAskForAnInterstitialAtTheNextLoad) {
  struct Case {
    const char* name;
    bool won;
  };
  for (const Case& c : {Case{"win, continue", true}, Case{"loss, retry", false}}) {
    SCOPED_TRACE(c.name);
    Boot();
    engine->RunSeconds(2.0f);  // the level is played; the interstitial has loaded meanwhile
    GameC::Instance()->LevelEnd(c.won);
    EXPECT_EQ(AdLines(), (Lines{"ShowBanner", "HideBanner"}));
    EXPECT_FALSE(BannerShown());
    engine->RunSeconds(0.5f);  // the result screen
    if (c.won) {
      GameC::Instance()->NextLevel();
    } else {
      GameC::Instance()->RestartLevel();
    }
    RunUntilLoaded();
    // The interstitial is asked for in the load itself. The banner is still waiting for its
    // second.
    EXPECT_EQ(AdLines(), (Lines{"ShowBanner", "HideBanner", "ShowInter"}));
    EXPECT_EQ(AdEvents(), (Lines{"banner_started", "banner_completed", kStarted}));
    ASSERT_TRUE(desktop().CurrentCard().has_value()) << "the interstitial is on the screen";
    EXPECT_EQ(desktop().CurrentCard()->adFormat, "INTER");
    engine->RunSeconds(0.5f);
    EXPECT_EQ(AdLines(), (Lines{"ShowBanner", "HideBanner", "ShowInter", "Inter complete"}));
    EXPECT_FALSE(BannerShown());
    // 1.05 s after the load, so the banner's delay has just run out, with the interstitial already
    // complete.
    engine->RunSeconds(0.55f);
    EXPECT_EQ(AdLines(), (Lines{"ShowBanner", "HideBanner", "ShowInter", "Inter complete", "ShowBanner"}));
    EXPECT_EQ(AdEvents(), (Lines{"banner_started", "banner_completed", kStarted, kComplete, "banner_started"}));
    EXPECT_TRUE(BannerShown());
    // The old game must be gone before the next Boot, which would otherwise build a new engine
    // while this one still lives.
    engine.reset();
  }
}

TEST_F(AdControllerTest, ALevelThatEndsWithinASecondOfLoadingLeavesTheBannerShown) {
  Boot();
  engine->RunSeconds(0.5f);
  // Half a second in, the banner has not been asked for yet, so the hide is logged first and the
  // show follows at about 1 s.
  GameC::Instance()->LevelEnd(true);
  engine->RunSeconds(1.0f);
  EXPECT_EQ(AdLines(), (Lines{"HideBanner", "ShowBanner"}));
  EXPECT_TRUE(BannerShown()) << "the delayed show comes after the level end's hide";
  engine->RunSeconds(3.0f);
  EXPECT_TRUE(BannerShown());
}

TEST_F(AdControllerTest, WithoutFillTheInterstitialIsStillAskedForAndReportedButNeverCompletes) {
  // A fill rate of 0 means no interstitial ever loads. The request and its started event still
  // appear, but no completion.
  Boot(0.0f);
  engine->RunSeconds(2.0f);
  GameC::Instance()->LevelEnd(true);
  GameC::Instance()->NextLevel();
  RunUntilLoaded();
  engine->RunSeconds(3.0f);
  EXPECT_EQ(AdLines(), (Lines{"ShowBanner", "HideBanner", "ShowInter", "ShowBanner"}));
  EXPECT_EQ(AdEvents(), (Lines{"banner_started", "banner_completed", kStarted, "banner_started"}));
  EXPECT_FALSE(desktop().CurrentCard().has_value());
}

TEST_F(AdControllerTest, RequestsBeforeTheServiceIsUpAreLoggedAndReportedAndSkipTheWrappers) {
  // With a latency of 30 s the service stays down for the whole test, which runs for about 5 s at
  // most.
  Boot(1.0f, 30.0f);
  engine->RunSeconds(1.1f);
  // The banner wrapper does not exist yet, though the request is logged and reported all the same.
  EXPECT_EQ(AppLovinHelper::Banner(), nullptr);
  EXPECT_EQ(AdLines(), Lines{"ShowBanner"});
  EXPECT_EQ(AdEvents(), Lines{"banner_started"});
  GameC::Instance()->LevelEnd(true);
  GameC::Instance()->NextLevel();
  RunUntilLoaded();
  EXPECT_EQ(AdLines(), (Lines{"ShowBanner", "HideBanner", "ShowInter"}));
  EXPECT_TRUE(desktop().Banners().empty());
}

TEST_F(AdControllerTest, AControllerDestroyedWithinTheSecondShowsNoBannerAndHearsNoMoreLevels) {
  Boot();
  // Destroyed right after the load, while the banner's delay is still running. An empty log at the
  // end shows that the pending show was dropped and that neither the level end nor the next load
  // reached the controller.
  engine->Destroy(*AdController::Instance()->gameObject());
  engine->RunSeconds(2.0f);
  GameC::Instance()->LevelEnd(true);
  GameC::Instance()->NextLevel();
  RunUntilLoaded();
  engine->RunSeconds(2.0f);
  EXPECT_EQ(AdLines(), Lines{});
}

}  // namespace
