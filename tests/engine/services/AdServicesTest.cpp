/*
 * Checks how ad services are installed on an engine and replaced. InstallDesktopAds takes the
 * engine, a content folder and settings, and the result is read back through the engine's
 * AdServices system: Desktop() for the settings in force, Service() for whichever service is
 * current. A refused install reports its reason through the error string and leaves the earlier
 * state standing. Once a different service is set, Desktop() is null and desktop installation is
 * refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdServices.h"
#include "support/TempFolder.h"

namespace {

// A service that is not the desktop one, as a test or another network would install it.
class OtherService : public engine::AdService {
 public:
  // The overrides do nothing because the test that uses this class only compares its address; the
  // readiness queries answer false, so no advert is ever offered.
  void SetSdkKey(const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void InitializeSdk() override {}
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void LoadRewardedAd(const std::string&) override {}
  bool IsRewardedAdReady(const std::string&) override { return false; }
  void ShowRewardedAd(const std::string&) override {}
  void CreateBanner(const std::string&, engine::AdBannerPosition) override {}
  void SetBannerBackgroundColor(const std::string&, const engine::Color&) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void ShowMediationDebugger() override {}
  void SetDataProcessingOptions(const std::vector<std::string>&) override {}
};

TEST(AdServicesTest, InstallingTheDesktopAdsTakesTheSettingsAndTheContentsAdverts) {
  engine::Engine engine;
  engine::AdSettings settings;
  settings.fillRate = 0.25f;
  settings.latency = 2.0f;
  std::string error;
  ASSERT_TRUE(engine::InstallDesktopAds(engine, SWINGRUN_SOURCE_DIR "/content", settings, &error)) << error;
  // The test puts no creatives into the settings it passes, so entries found here are expected to
  // come from the content folder.
  const engine::AdSettings& installed = engine.GetSystem<engine::AdServices>().Desktop()->Settings();
  EXPECT_FLOAT_EQ(installed.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(installed.latency, 2.0f);
  EXPECT_FALSE(installed.creatives.empty());
}

TEST(AdServicesTest, ARefusedAdvertIsLoggedAndLeftOutAndBadSettingsChangeNothing) {
  testing_support::TempFolder content;
  std::filesystem::create_directories(content.Path() / "ads");
  std::ofstream(content.Path() / "ads" / "Good.json") << R"({"title": "Good"})";
  // The delay is text where a number is required, so of the two files only Good.json may become a
  // creative.
  std::ofstream(content.Path() / "ads" / "Bad.json") << R"({"title": "Bad", "closeDelay": "soon"})";
  engine::Engine engine;
  engine::LogCapture log;
  ASSERT_TRUE(engine::InstallDesktopAds(engine, content.Path(), {}));
  engine::AdDesktopService& desktop = *engine.GetSystem<engine::AdServices>().Desktop();
  ASSERT_EQ(desktop.Settings().creatives.size(), 1u);
  EXPECT_EQ(desktop.Settings().creatives[0].name, "Good");
  EXPECT_TRUE(log.Contains("advert left out: ads/Bad.json: -: closeDelay: must be a number of seconds from 0 to 60",
                           engine::LogLevel::Warning));

  // The rate 3.0 lies outside 0 to 1. The content folder is the same as before, so a refusal can
  // only come from the settings, and the service installed above must still show rate 1.0 and one
  // creative.
  engine::AdSettings bad;
  bad.fillRate = 3.0f;
  std::string error;
  EXPECT_FALSE(engine::InstallDesktopAds(engine, content.Path(), bad, &error));
  EXPECT_EQ(error, "the ad fill rate must be a number from 0 to 1");
  EXPECT_FLOAT_EQ(desktop.Settings().fillRate, 1.0f);
  EXPECT_EQ(desktop.Settings().creatives.size(), 1u);
}

TEST(AdServicesTest, AnotherServiceReplacesTheDesktopOneWhichCanNoLongerBeSetUp) {
  engine::Engine engine;
  auto& services = engine.GetSystem<engine::AdServices>();
  auto other = std::make_unique<OtherService>();
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and the
  // address is needed for the comparisons.
  engine::AdService* installed = other.get();
  services.SetService(std::move(other));
  EXPECT_EQ(&services.Service(), installed);
  EXPECT_EQ(services.Desktop(), nullptr);
  std::string error;
  EXPECT_FALSE(engine::InstallDesktopAds(engine, SWINGRUN_SOURCE_DIR "/content", {}, &error));
  EXPECT_EQ(error, "another ad service is installed");
  services.SetService(nullptr);
  EXPECT_EQ(&services.Service(), installed) << "no service at all is not an option";
  engine.RunFrames(3);  // the frame no longer advances a desktop service
}

}  // namespace
