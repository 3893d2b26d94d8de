/*
 * Runs the load, show and reload cycle of one interstitial unit, driven by the service's events.
 * The constructor subscribes and requests the first advert; a hidden advert or a failed display
 * requests the next at once, while a failed load goes through a delay on the helper. Show stores
 * the caller's callback, and the displayed event consumes it.
 */
#include "game/ads/AppLovinInterstitials.h"

#include "engine/core/Engine.h"
#include "engine/services/AdServices.h"
#include "game/ads/AdRetryDelay.h"
#include "game/ads/AppLovinHelper.h"

AppLovinInterstitials::AppLovinInterstitials(AppLovinHelper& helper, std::string id)
    : _interstitialsId(std::move(id)), _appLovinHelper(helper), engine_(&helper.engine()) {
  InitializeInterstitialAds();
}

engine::AdService& AppLovinInterstitials::Service() { return engine_->GetSystem<engine::AdServices>().Service(); }

void AppLovinInterstitials::InitializeInterstitialAds() {
  engine::AdFormatEvents& events = Service().Interstitial;
  // The handlers are attached before the first load, so its outcome cannot be reported unheard.
  events.OnAdLoadedEvent.Add(this, &AppLovinInterstitials::OnInterstitialLoadedEvent);
  events.OnAdLoadFailedEvent.Add(this, &AppLovinInterstitials::OnInterstitialLoadFailedEvent);
  events.OnAdDisplayedEvent.Add(this, &AppLovinInterstitials::OnInterstitialDisplayedEvent);
  events.OnAdClickedEvent.Add(this, &AppLovinInterstitials::OnInterstitialClickedEvent);
  events.OnAdHiddenEvent.Add(this, &AppLovinInterstitials::OnInterstitialHiddenEvent);
  events.OnAdDisplayFailedEvent.Add(this, &AppLovinInterstitials::OnInterstitialAdFailedToDisplayEvent);
  LoadInterstitial();
}

void AppLovinInterstitials::LoadInterstitial() { Service().LoadInterstitial(_interstitialsId); }

bool AppLovinInterstitials::IsReady() { return Service().IsInterstitialReady(_interstitialsId); }

bool AppLovinInterstitials::Show(std::function<void()> callback) {
  // Returning before the assignment below leaves a callback still waiting from an earlier call
  // untouched.
  if (!IsReady()) return false;
  // Stored before the service is asked to show, so a display reported during that call already
  // finds it.
  _displayedCallback = std::move(callback);
  Service().ShowInterstitial(_interstitialsId);
  return true;
}

// A successful load ends the run of failures, so the next failure waits 2 seconds again.
void AppLovinInterstitials::OnInterstitialLoadedEvent(const std::string&, const engine::AdInfo&) { _retryAttempt = 0; }

void AppLovinInterstitials::OnInterstitialLoadFailedEvent(const std::string&, const engine::AdErrorInfo&) {
  // Counted before the delay is computed: the first failure passes 1 and waits 2 seconds, the
  // third passes 3 and waits 8.
  ++_retryAttempt;
  // With the helper gone there is nothing to host the wait, and no retry is scheduled.
  if (AppLovinHelper* helper = _appLovinHelper.Get()) {
    // The lambda holds a Ref, not a bare pointer, because the wrapper can be gone by the time the
    // delay ends.
    helper->Invoke(AdRetryDelay(_retryAttempt), [self = engine::Ref<AppLovinInterstitials>(this)] {
      if (self) self->LoadInterstitial();
    });
  }
}

void AppLovinInterstitials::OnInterstitialDisplayedEvent(const std::string&, const engine::AdInfo&) {
  // Taken out first: a callback that shows again stores its own callback for the next display.
  std::function<void()> callback = std::move(_displayedCallback);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  _displayedCallback = nullptr;
  if (callback) callback();
}

void AppLovinInterstitials::OnInterstitialAdFailedToDisplayEvent(const std::string&, const engine::AdErrorInfo&,
                                                                 const engine::AdInfo&) {
  // The callback stays: it runs at the next advert of this format that is displayed.
  LoadInterstitial();
}

void AppLovinInterstitials::OnInterstitialClickedEvent(const std::string&, const engine::AdInfo&) {}

void AppLovinInterstitials::OnInterstitialHiddenEvent(const std::string&, const engine::AdInfo&) { LoadInterstitial(); }
