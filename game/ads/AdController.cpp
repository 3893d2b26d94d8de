/*
 * Ties adverts to the level flow through two event subscriptions, one on the level loader and one
 * on the game session. Their handlers call the show and hide methods, which log, report to
 * analytics and then ask the advert wrapper to act. Analytics and wrappers are looked up again on
 * each request, so either can be absent without stopping the other.
 */
#include "game/ads/AdController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Log.h"
#include "game/ads/AppLovinBanner.h"
#include "game/ads/AppLovinHelper.h"
#include "game/ads/AppLovinInterstitials.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"
#include "game/util/CoroutineTemplate.h"

void AdController::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<AdController>("AdController"));
}

void AdController::Start() {
  // A source is remembered when the handler is added to it, so OnDestroy removes exactly what was
  // subscribed here.
  if (LevelsController* levels = LevelsController::Instance()) {
    levels->OnLevelLoaded.Add(this, &AdController::Instance_OnLevelLoaded);
    _levels = levels;
  }
  if (GameC* game = GameC::Instance()) {
    game->OnLevelEnd.Add(this, &AdController::Instance_OnLevelEnd);
    _game = game;
  }
}

void AdController::OnDestroy() {
  if (LevelsController* levels = _levels.Get())
    levels->OnLevelLoaded.Remove(this, &AdController::Instance_OnLevelLoaded);
  if (GameC* game = _game.Get()) game->OnLevelEnd.Remove(this, &AdController::Instance_OnLevelEnd);
}

void AdController::Instance_OnLevelLoaded() {
  CoroutineTemplate::WaitAndDoCoroutine(*this, 1.0f, [this] { ShowBanner(); });
  ShowInterstitial();
}

void AdController::Instance_OnLevelEnd(bool /*obj*/) { HideBanner(); }

void AdController::ShowInterstitial() {
  // The first call spends the flag and returns before anything is logged or reported.
  if (isStart) {
    isStart = false;
    return;
  }
  engine::Log::Info("ShowInter", this);
  // Reported before it is known whether an advert is ready, so starts can outnumber completions.
  if (AmplitudeHelper* analytics = AmplitudeHelper::Inctance()) analytics->InterstitialStarted(kPlacement);
  if (AppLovinInterstitials* interstitials = AppLovinHelper::Interstitials()) {
    // Whether an advert was ready does not matter: the next chance is the next level.
    interstitials->Show([] {
      // The callback captures nothing, so it does not depend on this controller still existing
      // when the advert is displayed.
      engine::Log::Info("Inter complete");
      if (AmplitudeHelper* analytics = AmplitudeHelper::Inctance()) analytics->InterstitialComplete(kPlacement);
    });
  }
}

void AdController::ShowBanner() {
  engine::Log::Info("ShowBanner", this);
  if (AmplitudeHelper* analytics = AmplitudeHelper::Inctance()) analytics->BannerStarted();
  if (AppLovinBanner* banner = AppLovinHelper::Banner()) banner->Show();
}

void AdController::HideBanner() {
  engine::Log::Info("HideBanner", this);
  if (AmplitudeHelper* analytics = AmplitudeHelper::Inctance()) analytics->BannerCompleted();
  if (AppLovinBanner* banner = AppLovinHelper::Banner()) banner->Hide();
}
