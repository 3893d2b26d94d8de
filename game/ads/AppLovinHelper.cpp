/*
 * Brings up the advert service and owns the three format wrappers for the running engine. Start
 * configures the service and asks it to initialise; its report comes back through
 * OnSdkInitialized, which fills the shared per-engine slot that the static accessors read. Until
 * then, and again after the engine quits, the accessors return null, so callers must check.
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

engine::EngineLocal<AppLovinHelper::Wrappers> AppLovinHelper::_wrappers;

AppLovinRewarded* AppLovinHelper::Rewarded() {
  // Null here means there is no slot to read; a slot whose wrapper has not been made yet also
  // gives null through get().
  const Wrappers* w = _wrappers.Current();
  return w ? w->rewarded.get() : nullptr;
}

AppLovinInterstitials* AppLovinHelper::Interstitials() {
  const Wrappers* w = _wrappers.Current();
  return w ? w->interstitials.get() : nullptr;
}

AppLovinBanner* AppLovinHelper::Banner() {
  const Wrappers* w = _wrappers.Current();
  return w ? w->banner.get() : nullptr;
}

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

void AppLovinHelper::Awake() { engine().Scenes().KeepAcrossLoads(*gameObject()); }

void AppLovinHelper::Start() { Init(); }

void AppLovinHelper::Init() {
  engine::AdService& service = engine().GetSystem<engine::AdServices>().Service();
  // The handler is added before InitializeSdk so that a report made during that call is not
  // missed. The key and user id are likewise set before initialisation begins.
  service.OnSdkInitializedEvent.Add(this, &AppLovinHelper::OnSdkInitialized);
  service.SetSdkKey(sdkKey);
  service.SetUserId(engine().GetSystem<engine::Platform>().DeviceId());
  service.InitializeSdk();
}

void AppLovinHelper::OnSdkInitialized(const engine::AdSdkConfiguration& /*configuration*/) {
  Wrappers& w = _wrappers.In(engine());
  // Taken before the wrappers are made: a repeated report finds them present, keeps them, and does
  // not add a second quit handler.
  const bool first = !w.rewarded && !w.interstitials && !w.banner;
  // This is the Android build: the iOS identifiers are carried for an iOS build only.
  if (!w.rewarded) w.rewarded = std::make_unique<AppLovinRewarded>(*this, androidRewardedId);
  if (!w.interstitials) w.interstitials = std::make_unique<AppLovinInterstitials>(*this, androidInterstitialId);
  if (!w.banner) w.banner = std::make_unique<AppLovinBanner>(*this, androidBannerId);
  engine().GetSystem<engine::AdServices>().Service().SetDataProcessingOptions({});
  // A run of the game is one engine's life: the wrappers go when it quits, before its objects.
  if (first) {
    // Captures the engine's wrapper slot rather than this helper, so the clean-up still works if
    // the helper was destroyed earlier.
    engine().OnQuit.Add([&w] {
      w.rewarded.reset();
      w.interstitials.reset();
      w.banner.reset();
    });
  }
}
