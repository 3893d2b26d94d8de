#pragma once

#include "engine/core/Ref.h"
#include "game/util/MonoSingletons.h"

namespace engine {
class ComponentRegistry;
}
class GameC;
class LevelsController;

// When adverts appear: an interstitial each time a level has loaded, except the first load of the run,
// and the banner one second after each load, hidden again as soon as the level ends. Each request is
// logged ("ShowInter", "ShowBanner", "HideBanner") and reported to the analytics with the placement
// "level start"; a wrapper that does not exist yet (the service is still starting) is skipped.
class AdController : public MonoSingletons<AdController> {
 public:
  static constexpr const char* kPlacement = "level start";

  bool isStart = true;  // until the first level-loaded event was handled

  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();

  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "AdController"; }
  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void Instance_OnLevelLoaded();
  void Instance_OnLevelEnd(bool obj);

  engine::Ref<LevelsController> _levels;  // what the handlers were added to, to remove them from
  engine::Ref<GameC> _game;
};
