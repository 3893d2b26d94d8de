/*
 * Runs the load, show and reload cycle of one rewarded unit. The constructor subscribes to the
 * service's rewarded events and requests the first advert, and later requests come from the
 * hidden, display-failed and load-failed handlers. Show only stores the callback and starts the
 * display; the callback runs from the reward event, so showing or closing an advert does not by
 * itself grant anything.
 */
#include "game/ads/AppLovinRewarded.h"

#include "engine/core/Engine.h"
#include "engine/services/AdServices.h"
#include "game/ads/AdRetryDelay.h"
#include "game/ads/AppLovinHelper.h"

AppLovinRewarded::AppLovinRewarded(AppLovinHelper& helper, std::string id)
    : _rewardedId(std::move(id)), _appLovinHelper(helper), engine_(&helper.engine()) {
  InitializeRewardedAds();
}

engine::AdService& AppLovinRewarded::Service() { return engine_->GetSystem<engine::AdServices>().Service(); }

void AppLovinRewarded::InitializeRewardedAds() {
  engine::AdFormatEvents& events = Service().Rewarded;
  // All handlers are in place before LoadRewardedAd, so the first load's result reaches them.
  events.OnAdLoadedEvent.Add(this, &AppLovinRewarded::OnRewardedAdLoadedEvent);
  events.OnAdLoadFailedEvent.Add(this, &AppLovinRewarded::OnRewardedAdLoadFailedEvent);
  events.OnAdDisplayedEvent.Add(this, &AppLovinRewarded::OnRewardedAdDisplayedEvent);
  events.OnAdClickedEvent.Add(this, &AppLovinRewarded::OnRewardedAdClickedEvent);
  events.OnAdRevenuePaidEvent.Add(this, &AppLovinRewarded::OnRewardedAdRevenuePaidEvent);
  events.OnAdHiddenEvent.Add(this, &AppLovinRewarded::OnRewardedAdHiddenEvent);
  events.OnAdDisplayFailedEvent.Add(this, &AppLovinRewarded::OnRewardedAdFailedToDisplayEvent);
  events.OnAdReceivedRewardEvent.Add(this, &AppLovinRewarded::OnRewardedAdReceivedRewardEvent);
  LoadRewardedAd();
}

void AppLovinRewarded::LoadRewardedAd() { Service().LoadRewardedAd(_rewardedId); }

bool AppLovinRewarded::IsReady() { return Service().IsRewardedAdReady(_rewardedId); }

bool AppLovinRewarded::Show(std::function<void()> callback) {
  // A refused call leaves the stored callback as it was, so the caller has to check the result to
  // know whether its own was accepted.
  if (!IsReady()) return false;
  // Set before the display starts, so that a reward reported at any point afterwards finds it.
  _rewardedCallback = std::move(callback);
  Service().ShowRewardedAd(_rewardedId);
  return true;
}

// Resets the back-off, which counts only failures in a row.
void AppLovinRewarded::OnRewardedAdLoadedEvent(const std::string&, const engine::AdInfo&) { _retryAttempt = 0; }

void AppLovinRewarded::OnRewardedAdLoadFailedEvent(const std::string&, const engine::AdErrorInfo&) {
  ++_retryAttempt;
  if (AppLovinHelper* helper = _appLovinHelper.Get()) {
    // The helper hosts the wait, and the Ref lets the retry do nothing if this wrapper was
    // destroyed meanwhile.
    helper->Invoke(AdRetryDelay(_retryAttempt), [self = engine::Ref<AppLovinRewarded>(this)] {
      if (self) self->LoadRewardedAd();
    });
  }
}

void AppLovinRewarded::OnRewardedAdDisplayedEvent(const std::string&, const engine::AdInfo&) {}

void AppLovinRewarded::OnRewardedAdFailedToDisplayEvent(const std::string&, const engine::AdErrorInfo&,
                                                        const engine::AdInfo&) {
  // Only a new advert is requested; the callback stays stored until a reward is reported or a
  // later Show replaces it.
  LoadRewardedAd();
}

void AppLovinRewarded::OnRewardedAdClickedEvent(const std::string&, const engine::AdInfo&) {}

// Leaves the callback alone, so a reward reported after the advert was closed still runs it.
void AppLovinRewarded::OnRewardedAdHiddenEvent(const std::string&, const engine::AdInfo&) { LoadRewardedAd(); }

void AppLovinRewarded::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::AdReward&,
                                                       const engine::AdInfo&) {
  // The label and the amount are the service's business; the game grants what its callback grants.
  std::function<void()> callback = std::move(_rewardedCallback);
  // Emptied before the call, so a second reward report grants nothing more, and a callback that
  // calls Show again does not have its new callback wiped.
  _rewardedCallback = nullptr;
  if (callback) callback();
}

void AppLovinRewarded::OnRewardedAdRevenuePaidEvent(const std::string&, const engine::AdInfo&) {}
