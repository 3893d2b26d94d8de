#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class AdService;
class Engine;
struct AdErrorInfo;
struct AdInfo;
}  // namespace engine
class AppLovinHelper;

// Keeps one interstitial unit loaded: loads it at once, again after every advert that was shown or
// failed to show, and after a failed load with a growing delay (2, 4, 8, ... up to 64 s, hosted by the
// helper). Show answers at once whether an advert was ready; its callback runs when the advert is
// displayed. It hears every interstitial report of the service, whatever unit it names.
class AppLovinInterstitials : public engine::Object {
 public:
  AppLovinInterstitials(AppLovinHelper& helper, std::string id);

  bool IsReady();
  // False, keeping nothing, when no advert is ready. Otherwise the callback replaces any earlier one
  // and runs once, when the service reports the advert displayed.
  bool Show(std::function<void()> callback);

 private:
  void InitializeInterstitialAds();
  void LoadInterstitial();
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo,
                                            const engine::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  engine::AdService& Service();

  std::string _interstitialsId;
  int _retryAttempt = 0;
  engine::Ref<AppLovinHelper> _appLovinHelper;
  std::function<void()> _displayedCallback;
  engine::Engine* engine_;  // the run the wrapper belongs to; it outlives the wrapper
};
