#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class AdService;
class Engine;
}  // namespace engine
class AppLovinHelper;

// The banner strip at the bottom centre of the screen, on an opaque white background. The service
// loads and refreshes it by itself; the game only shows and hides it.
class AppLovinBanner : public engine::Object {
 public:
  AppLovinBanner(AppLovinHelper& helper, std::string id);

  void InitializeBannerAds();
  void Show();
  void Hide();

 private:
  engine::AdService& Service();

  std::string _bannerId;
  engine::Ref<AppLovinHelper> _appLovinHelper;
  engine::Engine* engine_;  // the run the wrapper belongs to; it outlives the wrapper
};
