#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "RecordingAdService.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdServices.h"
#include "game/ads/AppLovinHelper.h"

namespace ads_test {

constexpr float kFrame = 1.0f / 60.0f;

// A run of the game with the helper on its own object over a recording ad service, started (its
// first frame has passed) but not yet initialised.
class AdWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<RecordingAdService>(engine);
    service = recording.get();
    engine.GetSystem<engine::AdServices>().SetService(std::move(recording));
    engine.GetSystem<engine::Platform>().SetDeviceId("device-7");
    helper = &engine.CreateObject("AppLovinHelper").AddComponent<AppLovinHelper>();
    helper->sdkKey = "key-1";
    helper->androidRewardedId = "rewarded-1";
    helper->androidInterstitialId = "inter-1";
    helper->androidBannerId = "banner-1";
    helper->iosRewardedId = "ios-rewarded";
    helper->iosInterstitialId = "ios-inter";
    helper->iosBannerId = "ios-banner";
    engine.Tick(kFrame);
  }

  void ReportInitialised() { service->OnSdkInitializedEvent(engine::AdSdkConfiguration{}); }

  // Frames until `what` has been called `count` times in all, for at most `seconds`; the time of that call.
  double RunUntilCalled(const std::string& what, size_t count, float seconds = 70.0f) {
    const double until = engine.Time().time + seconds;
    while (service->TimesOf(what).size() < count && engine.Time().time < until) engine.Tick(kFrame);
    const auto times = service->TimesOf(what);
    return times.size() >= count ? times[count - 1] : -1.0;
  }

  engine::Engine engine;
  RecordingAdService* service = nullptr;
  AppLovinHelper* helper = nullptr;
};

}  // namespace ads_test
