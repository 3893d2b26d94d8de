/*
 * Drives the interstitial, rewarded and banner wrappers against a recording ad service, checking
 * when they reload and when a caller's callback runs. The test plays the ad network: it marks a
 * unit ready, calls Show, then raises the service's events by hand and looks at which calls were
 * recorded and at what game time. Initialisation has already loaded each full-screen unit once, so
 * load counts start at one and a reload makes two. Time moves only when the engine ticks, so long
 * retry delays are simulated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdWrapperFixture.h"
#include "game/ads/AppLovinBanner.h"
#include "game/ads/AppLovinInterstitials.h"
#include "game/ads/AppLovinRewarded.h"

namespace {

using ads_test::AdWrapperTest;
using ads_test::kFrame;

class AdFormatTest : public AdWrapperTest {
 protected:
  // The base set-up must come first because it creates the service and the helper. The initialised
  // report then makes the wrappers; before it the static accessors return null, and Inter() and
  // Rewarded() would dereference that.
  void SetUp() override {
    AdWrapperTest::SetUp();
    ReportInitialised();
  }
  AppLovinInterstitials& Inter() { return *AppLovinHelper::Interstitials(); }
  AppLovinRewarded& Rewarded() { return *AppLovinHelper::Rewarded(); }
};

// One full-screen format as the retry schedule sees it.
struct Format {
  // Goes into the failure trace, since both formats run through the same assertions.
  const char* name;
  const char* load;  // the service call that loads its unit
  std::function<engine::AdFormatEvents&(engine::AdService&)> events;
};

TEST_F(AdFormatTest, FailedLoadsRetryAfterADoublingDelayCappedAt64sAndASuccessResetsIt) {
  const std::vector<Format> formats = {
      {"interstitial", "LoadInterstitial inter-1", [](engine::AdService & s) -> auto& {return s.Interstitial;
}
}  // namespace
, {"rewarded", "LoadRewardedAd rewarded-1", [](engine::AdService& s) -> auto& {return s.Rewarded;
}
}
,
}
;
for (const Format& f : formats) {
  SCOPED_TRACE(f.name);
  engine::AdFormatEvents& events = f.events(*service);
  // Starts at 1, from the load made at initialisation, so the first ++loads below waits for call
  // number 2 and not for one already recorded.
  size_t loads = service->TimesOf(f.load).size();
  auto failThenDelay = [&] {
    const double failedAt = engine.Time().time;
    // The reported id differs from the configured unit, yet the awaited call names the configured
    // one: the wrapper reloads its own unit whatever id the event carries.
    events.OnAdLoadFailedEvent("any-unit", engine::AdErrorInfo{204, "no fill"});
    // The default limit of 70 s lies above the longest delay of 64 s. If no load comes in that
    // time the result is -1, which fails the lower bound below.
    const double loadedAt = RunUntilCalled(f.load, ++loads);
    return loadedAt < 0 ? -1.0 : loadedAt - failedAt;
  };
  // The seventh failure must still wait 64 s where plain doubling would give 128 s.
  for (float expected : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}) {
    const double delay = failThenDelay();
    // The retry can only fire on a tick, so it may come up to two frames (about 0.033 s) late,
    // while the 1 ms of slack below absorbs rounding.
    EXPECT_GE(delay, expected - 1e-3) << "after a failure expected to wait " << expected << " s";
    EXPECT_LT(delay, expected + 2 * kFrame) << "after a failure expected to wait " << expected << " s";
  }
  // Without the reset, the failure after this success would wait 64 s again instead of 2 s.
  events.OnAdLoadedEvent("any-unit", engine::AdInfo{});
  const double delay = failThenDelay();
  EXPECT_GE(delay, 2.0 - 1e-3);
  EXPECT_LT(delay, 2.0 + 2 * kFrame);
}
}

TEST_F(AdFormatTest, ShowOnAnInterstitialThatIsNotReadyAnswersFalseAndNeverCallsBack) {
  int called = 0;
  EXPECT_FALSE(Inter().IsReady());
  EXPECT_FALSE(Inter().Show([&] { ++called; }));
  EXPECT_TRUE(service->TimesOf("ShowInterstitial inter-1").empty());
  // A later display (of an advert shown some other way) does not find the dropped callback.
  service->Interstitial.OnAdDisplayedEvent("inter-1", engine::AdInfo{});
  EXPECT_EQ(called, 0);
}

TEST_F(AdFormatTest, TwoShowsBeforeTheDisplayRunOnlyTheSecondCallbackOnce) {
  service->ready.insert("inter-1");
  std::vector<std::string> ran;
  EXPECT_TRUE(Inter().Show([&] { ran.push_back("first"); }));
  // The second Show replaces the pending callback, though both calls still reach the service.
  EXPECT_TRUE(Inter().Show([&] { ran.push_back("second"); }));
  EXPECT_EQ(service->TimesOf("ShowInterstitial inter-1").size(), 2u);
  EXPECT_TRUE(ran.empty()) << "the callback runs at the display, not at the show";
  service->Interstitial.OnAdDisplayedEvent("inter-1", engine::AdInfo{});
  // The first display used up the callback, so a repeated event finds nothing to run.
  service->Interstitial.OnAdDisplayedEvent("inter-1", engine::AdInfo{});
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(AdFormatTest, AFailedDisplayReloadsAndKeepsTheCallbackForTheNextDisplay) {
  service->ready.insert("inter-1");
  int called = 0;
  ASSERT_TRUE(Inter().Show([&] { ++called; }));
  service->Interstitial.OnAdDisplayFailedEvent("inter-1", engine::AdErrorInfo{-23, "busy"}, engine::AdInfo{});
  // One load from initialisation and one caused by the failed display.
  EXPECT_EQ(service->TimesOf("LoadInterstitial inter-1").size(), 2u);
  EXPECT_EQ(called, 0);
  service->Interstitial.OnAdDisplayedEvent("inter-1", engine::AdInfo{});
  EXPECT_EQ(called, 1);
}

TEST_F(AdFormatTest, AHiddenAdvertReloadsItsUnitAndAClickDoesNothing) {
  service->Interstitial.OnAdClickedEvent("inter-1", engine::AdInfo{});
  service->Rewarded.OnAdClickedEvent("rewarded-1", engine::AdInfo{});
  EXPECT_EQ(service->TimesOf("LoadInterstitial inter-1").size(), 1u);
  EXPECT_EQ(service->TimesOf("LoadRewardedAd rewarded-1").size(), 1u);
  service->Interstitial.OnAdHiddenEvent("inter-1", engine::AdInfo{});
  service->Rewarded.OnAdHiddenEvent("rewarded-1", engine::AdInfo{});
  EXPECT_EQ(service->TimesOf("LoadInterstitial inter-1").size(), 2u);
  EXPECT_EQ(service->TimesOf("LoadRewardedAd rewarded-1").size(), 2u);
}

TEST_F(AdFormatTest, TheRewardedCallbackRunsOnceWhenTheRewardIsEarnedNotWhenDisplayed) {
  int rewarded = 0;
  // The unit is not marked ready yet, so this is refused; only the second Show reaches the
  // service.
  EXPECT_FALSE(Rewarded().Show([&] { ++rewarded; }));
  service->ready.insert("rewarded-1");
  ASSERT_TRUE(Rewarded().Show([&] { ++rewarded; }));
  EXPECT_EQ(service->TimesOf("ShowRewardedAd rewarded-1").size(), 1u);
  service->Rewarded.OnAdDisplayedEvent("rewarded-1", engine::AdInfo{});
  service->Rewarded.OnAdRevenuePaidEvent("rewarded-1", engine::AdInfo{});
  EXPECT_EQ(rewarded, 0);
  service->Rewarded.OnAdReceivedRewardEvent("rewarded-1", engine::AdReward{"coins", 50}, engine::AdInfo{});
  // A repeated reward event must not pay out twice, because the first one consumed the callback.
  service->Rewarded.OnAdReceivedRewardEvent("rewarded-1", engine::AdReward{"coins", 50}, engine::AdInfo{});
  EXPECT_EQ(rewarded, 1);
  // The interstitial wrapper does not hear rewarded reports.
  EXPECT_EQ(service->TimesOf("LoadInterstitial inter-1").size(), 1u);
}

TEST_F(AdFormatTest, TheBannerShowsAndHidesItsUnit) {
  AppLovinHelper::Banner()->Show();
  AppLovinHelper::Banner()->Hide();
  const auto calls = service->Calls();
  // Stops the test here when fewer than two calls exist; otherwise size() - 2 would wrap round as
  // an unsigned value.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "ShowBanner banner-1");
  EXPECT_EQ(calls.back(), "HideBanner banner-1");
}

}  // namespace
