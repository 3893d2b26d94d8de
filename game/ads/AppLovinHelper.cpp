/*
 * Brings up the ad service and owns the format wrappers. Start calls Init, which configures the
 * service and starts it; the service's report then leads to OnSdkInitialized, which builds the
 * wrappers from the content identifiers. The wrappers sit in static pointers, so the accessors
 * work without a helper instance and return nullptr before that report and after the engine quits.
 */
#include "game/ads/AppLovinHelper.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdServices.h"
#include "game/ads/AppLovinBanner.h"
#include "game/ads/AppLovinInterstitials.h"
#include "game/ads/AppLovinRewarded.h"

std::unique_ptr<AppLovinRewarded> AppLovinHelper::rewarded_;
std::unique_ptr<AppLovinInterstitials> AppLovinHelper::interstitials_;
std::unique_ptr<AppLovinBanner> AppLovinHelper::banner_;

AppLovinRewarded* AppLovinHelper::Rewarded() { return rewarded_.get(); }
AppLovinInterstitials* AppLovinHelper::Interstitials() { return interstitials_.get(); }
AppLovinBanner* AppLovinHelper::Banner() { return banner_.get(); }

void AppLovinHelper::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<AppLovinHelper>("AppLovinHelper")
                   .Field("sdkKey", &AppLovinHelper::sdkKey)
                   .Field("iosRewardedId", &AppLovinHelper::iosRewardedId)
                   .Field("iosInterstitialId", &AppLovinHelper::iosInterstitialId)
                   .Field("iosBannerId", &AppLovinHelper::iosBannerId)
                   .Field("androidRewardedId", &AppLovinHelper::androidRewardedId)
                   .Field("androidInterstitialId", &AppLovinHelper::androidInterstitialId)
                   .Field("androidBannerId", &AppLovinHelper::androidBannerId));
}

// The wrappers host their delayed reloads on this component, so its object has to stay when the
// scene changes.
void AppLovinHelper::Awake() { engine().Scenes().KeepAcrossLoads(*gameObject()); }

void AppLovinHelper::Start() { Init(); }

void AppLovinHelper::Init() {
  engine::AdService& service = engine().GetSystem<engine::AdServices>().Service();
  // Subscribed before InitializeSdk, so a report made during that call is not missed.
  service.OnSdkInitializedEvent.Add(this, &AppLovinHelper::OnSdkInitialized);
  // The key and the user id are handed over before initialisation begins.
  service.SetSdkKey(sdkKey);
  service.SetUserId(engine().GetSystem<engine::Platform>().DeviceId());
  service.InitializeSdk();
}

void AppLovinHelper::OnSdkInitialized(const engine::AdSdkConfiguration& /*configuration*/) {
  // Has to be read before the wrappers are made below. On a repeated report they already exist, so
  // this is false and no second quit handler is added.
  const bool first = !rewarded_ && !interstitials_ && !banner_;
  // This is the Android build: the iOS identifiers are carried for an iOS build only.
  if (!rewarded_) rewarded_ = std::make_unique<AppLovinRewarded>(*this, androidRewardedId);
  if (!interstitials_) interstitials_ = std::make_unique<AppLovinInterstitials>(*this, androidInterstitialId);
  if (!banner_) banner_ = std::make_unique<AppLovinBanner>(*this, androidBannerId);
  engine().GetSystem<engine::AdServices>().Service().SetDataProcessingOptions({});
  // A run of the game is one engine's life: the next engine starts without wrappers.
  if (first) {
    // The lambda captures nothing and touches only static members, so it stays valid when the
    // helper is destroyed before the engine quits.
    engine().OnQuit.Add([] {
      rewarded_.reset();
      interstitials_.reset();
      banner_.reset();
    });
  }
}
