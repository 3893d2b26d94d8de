#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/services/AdBannerPosition.h"
#include "engine/services/AdFormatEvents.h"
#include "engine/services/AdSdkConfiguration.h"

namespace engine {

// An ad-mediation service: it picks a network for each advert request and reports back. The game
// registers its handlers on the events, sets the key and the user, initialises the service, then keeps
// its units loaded and shows them. Every report is raised on the main thread, inside a frame, and never
// inside the call that caused it. The service key and unit identifiers are secrets of the game's
// account: an implementation never logs or shows them.
class AdService {
 public:
  virtual ~AdService() = default;

  // Raised once the service is initialised, with what it knows about itself.
  Event<const AdSdkConfiguration&> OnSdkInitializedEvent;
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // Starts the service, with no list of units: units are named as they are loaded.
  virtual void InitializeSdk() = 0;

  // Full-screen formats.
  AdFormatEvents Interstitial;
  AdFormatEvents Rewarded;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  // Banners: made once per unit, then shown and hidden; they load and refresh by themselves.
  virtual void CreateBanner(const std::string& adUnitId, AdBannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // The testers' view of every unit the service knows.
  virtual void ShowMediationDebugger() = 0;

  // The data-processing options passed on to the mediated network that asks for them.
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
};

}  // namespace engine
