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
struct AdReward;
}  // namespace engine
class AppLovinHelper;

// Keeps one rewarded unit loaded, as AppLovinInterstitials does its unit. Show's callback runs when the
// service reports the reward earned. It hears every rewarded report of the service, whatever unit it
// names.
class AppLovinRewarded : public engine::Object {
 public:
  AppLovinRewarded(AppLovinHelper& helper, std::string id);

  bool IsReady();
  // False, keeping nothing, when no advert is ready. Otherwise the callback replaces any earlier one
  // and runs once, when the reward is earned.
  bool Show(std::function<void()> callback);

 private:
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo,
                                        const engine::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward,
                                       const engine::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  engine::AdService& Service();

  std::string _rewardedId;
  int _retryAttempt = 0;
  engine::Ref<AppLovinHelper> _appLovinHelper;
  std::function<void()> _rewardedCallback;
  engine::Engine* engine_;  // the run the wrapper belongs to; it outlives the wrapper
};
