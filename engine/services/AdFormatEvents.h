#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdErrorInfo.h"
#include "engine/services/AdInfo.h"
#include "engine/services/AdReward.h"

namespace engine {

// The reports of one full-screen advert format. They are process-wide: every report carries the unit
// identifier it is about, and every subscriber of the format hears every unit's reports.
struct AdFormatEvents {
  Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
  Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  Event<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdClickedEvent;
  Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
  Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  // Rewarded adverts only: the player watched long enough to earn the reward.
  Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

}  // namespace engine
