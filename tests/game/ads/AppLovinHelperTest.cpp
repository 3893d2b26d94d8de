/*
 * Checks the helper's life cycle: its first frame sets the key and user and starts the SDK, and
 * the initialised report then builds one wrapper per ad format. The wrappers are reached through
 * static accessors, which are null until that report and again after engine shutdown, but survive
 * the destruction of the helper itself. The exact call lists also fix the order of the requests.
 */
#include <gtest/gtest.h>

#include "AdWrapperFixture.h"
#include "game/ads/AppLovinBanner.h"
#include "game/ads/AppLovinInterstitials.h"
#include "game/ads/AppLovinRewarded.h"

namespace {

using ads_test::AdWrapperTest;
using Calls = std::vector<std::string>;

TEST_F(AdWrapperTest, TheFirstFrameStartsTheServiceWithTheKeyAndTheDevice) {
  EXPECT_EQ(service->Calls(), (Calls{"SetSdkKey", "SetUserId", "InitializeSdk"}));
  EXPECT_EQ(service->sdkKey, "key-1");
  EXPECT_EQ(service->userId, "device-7");
  EXPECT_EQ(AppLovinHelper::Rewarded(), nullptr);
  EXPECT_EQ(AppLovinHelper::Interstitials(), nullptr);
  EXPECT_EQ(AppLovinHelper::Banner(), nullptr);
}

TEST_F(AdWrapperTest, TheInitialisedReportMakesTheWrappersOfTheAndroidUnitsRewardedFirst) {
  // Drops the three start-up calls, so the list below holds only what the report causes.
  service->calls.clear();
  ReportInitialised();
  EXPECT_NE(AppLovinHelper::Rewarded(), nullptr);
  EXPECT_NE(AppLovinHelper::Interstitials(), nullptr);
  EXPECT_NE(AppLovinHelper::Banner(), nullptr);
  EXPECT_EQ(service->Calls(), (Calls{"LoadRewardedAd rewarded-1", "LoadInterstitial inter-1", "CreateBanner banner-1 7",
                                     "SetBannerBackgroundColor banner-1 1.000000 1.000000 1.000000 1.000000",
                                     "SetDataProcessingOptions 0"}));
  // The recorder starts with one "unset" entry, so an empty list proves that the options were
  // really passed as empty.
  EXPECT_TRUE(service->dataProcessing.empty());
}

TEST_F(AdWrapperTest, ASecondInitialisedReportMakesNoSecondWrappers) {
  ReportInitialised();
  auto* rewarded = AppLovinHelper::Rewarded();
  auto* interstitials = AppLovinHelper::Interstitials();
  auto* banner = AppLovinHelper::Banner();
  service->calls.clear();
  ReportInitialised();
  EXPECT_EQ(AppLovinHelper::Rewarded(), rewarded);
  EXPECT_EQ(AppLovinHelper::Interstitials(), interstitials);
  EXPECT_EQ(AppLovinHelper::Banner(), banner);
  EXPECT_EQ(service->Calls(), (Calls{"SetDataProcessingOptions 0"}));
  // One wrapper per format still hears the reports: a failure schedules one reload, not two.
  service->Interstitial.OnAdLoadFailedEvent("inter-1", engine::AdErrorInfo{204, "no fill"});
  // Long enough for the first retry, due after 2 s, to have fired; a duplicate listener would show
  // up as a second load.
  engine.RunSeconds(2.5f);
  EXPECT_EQ(service->TimesOf("LoadInterstitial inter-1").size(), 1u);
}

TEST_F(AdWrapperTest, TheWrappersOutliveTheHelperAndTheNextRunStartsWithoutThem) {
  ReportInitialised();
  engine.Destroy(*helper->gameObject());
  engine.Tick(ads_test::kFrame);
  ASSERT_NE(AppLovinHelper::Banner(), nullptr);
  AppLovinHelper::Banner()->Show();
  EXPECT_EQ(service->Calls().back(), "ShowBanner banner-1");
  engine.Shutdown();
  EXPECT_EQ(AppLovinHelper::Rewarded(), nullptr);
  EXPECT_EQ(AppLovinHelper::Interstitials(), nullptr);
  EXPECT_EQ(AppLovinHelper::Banner(), nullptr);
}

TEST_F(AdWrapperTest, TheHelperKeepsItsObjectAcrossSceneLoads) {
  EXPECT_EQ(helper->gameObject()->Scene(), engine.Scenes().KeptScene());
}

}  // namespace
