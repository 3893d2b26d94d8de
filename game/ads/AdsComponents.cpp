/*
 * Registers the folder's three component types by handing the same registry to each type's own
 * RegisterType.
 */
#include "game/ads/AdsComponents.h"

#include "game/ads/AdController.h"
#include "game/ads/AppLovinHelper.h"
#include "game/ads/MediationDebuggerEnabler.h"

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
  AppLovinHelper::RegisterType(registry);
  AdController::RegisterType(registry);
  MediationDebuggerEnabler::RegisterType(registry);
}
