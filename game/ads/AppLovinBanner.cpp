/*
 * Forwards banner requests for one ad unit to the engine's ad service, which is looked up again on
 * each call.
 */
#include "game/ads/AppLovinBanner.h"

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/services/AdServices.h"
#include "game/ads/AppLovinHelper.h"

AppLovinBanner::AppLovinBanner(AppLovinHelper& helper, std::string id)
    : _bannerId(std::move(id)), _appLovinHelper(helper), engine_(&helper.engine()) {
  // Construction already creates the banner at the service, so the wrapper is made only after the
  // service has reported itself initialised.
  InitializeBannerAds();
}

engine::AdService& AppLovinBanner::Service() { return engine_->GetSystem<engine::AdServices>().Service(); }

void AppLovinBanner::InitializeBannerAds() {
  Service().CreateBanner(_bannerId, engine::AdBannerPosition::BottomCenter);
  Service().SetBannerBackgroundColor(_bannerId, engine::Color(1, 1, 1, 1));
}

void AppLovinBanner::Show() { Service().ShowBanner(_bannerId); }

void AppLovinBanner::Hide() { Service().HideBanner(_bannerId); }
