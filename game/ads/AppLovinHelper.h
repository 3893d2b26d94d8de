#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"

namespace engine {
class ComponentRegistry;
struct AdSdkConfiguration;
}  // namespace engine
class AppLovinBanner;
class AppLovinInterstitials;
class AppLovinRewarded;

// Starts the ad-mediation service on its first frame and, once the service reports that it is
// initialised, makes the three format wrappers. It lives on a scene object that survives scene loads
// and hosts the wrappers' delayed reloads.
//
// The wrappers are made at most once per run of the game (one engine's life) and are never replaced;
// they read empty until the service is initialised and outlive the helper until the engine quits. Each
// engine has its own (EngineLocal); the static accessors answer the running engine's.
class AppLovinHelper : public engine::Component {
 public:
  // Content fields. The key and the identifiers belong to the game's ad account: never logged.
  std::string sdkKey;
  std::string iosRewardedId;
  std::string iosInterstitialId;
  std::string iosBannerId;
  std::string androidRewardedId;
  std::string androidInterstitialId;
  std::string androidBannerId;

  static AppLovinRewarded* Rewarded();
  static AppLovinInterstitials* Interstitials();
  static AppLovinBanner* Banner();

  void Init();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "AppLovinHelper"; }
  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void OnSdkInitialized(const engine::AdSdkConfiguration& configuration);

  struct Wrappers {
    std::unique_ptr<AppLovinRewarded> rewarded;
    std::unique_ptr<AppLovinInterstitials> interstitials;
    std::unique_ptr<AppLovinBanner> banner;
  };
  static engine::EngineLocal<Wrappers> _wrappers;
};
