#include "game/analytics/AmplitudeHelper.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"
#include "game/analytics/QueuedEvents.h"
#include "game/util/Placeholders.h"

namespace {

// Holds the number of the session about to be reported, not of those already finished; a missing
// entry reads as 1.
constexpr const char* kSessionCountKey = "session_count";

}  // namespace

void AmplitudeHelper::Awake() {
  _instance.Claim(this);
  engine().Scenes().KeepAcrossLoads(*gameObject());
}

void AmplitudeHelper::Start() {
  // Has to come first: until it sets the client, SendEvent drops whatever it is given, session
  // events included.
  Init();
  // Has to precede SessionStart, which raises the stored counter; after that the first session
  // could no longer be recognised.
  SessionFirst();
  SessionStart();
}

// Reports made through this object from here on are dropped by the null check in SendEvent. The
// client belongs to the engine and is not deleted here.
void AmplitudeHelper::OnDestroy() { _amplitude = nullptr; }

void AmplitudeHelper::Init() {
  _amplitude = &engine().GetSystem<engine::AnalyticsServices>().Events();
  // The address and the logging and session options are set before Initialize, so they are in
  // force when the client starts.
  _amplitude->SetServerUrl(serverUrl);
  _amplitude->SetLogging(true);
  _amplitude->TrackSessionEvents(true);
  _amplitude->Initialize(apiKey);
}

void AmplitudeHelper::SessionFirst() {
  if (engine().GetSystem<engine::Platform>().Store().GetInt(kSessionCountKey, 1) != 1) return;
  // A first run killed before it raised the count queued this already (and maybe its session_started
  // with the count 1 after it): the count still reads 1, but the event is not queued twice.
  auto& services = engine().GetSystem<engine::AnalyticsServices>();
  const auto first = queued_events::Newest(services, engine::EventClient::kStream, "session_first");
  const auto started = queued_events::Newest(services, engine::EventClient::kStream, "session_started");
  const bool killed = first && (!started || started->sequence < first->sequence ||
                                queued_events::Carries(*started, "session_started", SessionProperties(1)));
  if (!killed) SendEvent("session_first");
}

engine::AnalyticsProperties AmplitudeHelper::SessionProperties(int count) {
  engine::AnalyticsProperties properties;
  properties.Put("session_count", count);
  properties.Put("custom_id", engine().GetSystem<engine::Platform>().DeviceId());
  return properties;
}

void AmplitudeHelper::SessionStart() {
  auto& platform = engine().GetSystem<engine::Platform>();
  const int count = platform.Store().GetInt(kSessionCountKey, 1);
  const engine::AnalyticsProperties properties = SessionProperties(count);
  // The event, which carries its number, is queued before the count is raised: a run killed between
  // the two leaves the event queued and the count unraised, and the next run finds it there and only
  // raises the count. A kill may so repeat the event (when it was uploaded meanwhile), never lose it.
  const auto queued = queued_events::Newest(engine().GetSystem<engine::AnalyticsServices>(),
                                            engine::EventClient::kStream, "session_started");
  if (!queued || !queued_events::Carries(*queued, "session_started", properties)) {
    SendEvent("session_started", properties);
  }
  // A damaged store could hold the largest int; the counter then stays put instead of overflowing.
  if (count < std::numeric_limits<int>::max()) platform.Store().SetInt(kSessionCountKey, count + 1);
}

void AmplitudeHelper::SendEvent(const std::string& eventName) {
  // Null before Init and after OnDestroy; the event is discarded, not kept for later.
  if (_amplitude) _amplitude->LogEvent(eventName);
}

void AmplitudeHelper::SendEvent(const std::string& eventName, const engine::AnalyticsProperties& properties) {
  if (_amplitude) _amplitude->LogEvent(eventName, properties);
}

// The braced list becomes the properties argument and so selects the second SendEvent overload.
void AmplitudeHelper::LevelStarted(int level_id) { SendEvent("level_started", {{"level_id", level_id}}); }
void AmplitudeHelper::LevelCompleted(int level_id) { SendEvent("level_completed", {{"level_id", level_id}}); }
void AmplitudeHelper::LevelFailed(int level_id) { SendEvent("level_failed", {{"level_id", level_id}}); }
void AmplitudeHelper::LevelRestart(int level_id) { SendEvent("level_restart", {{"level_id", level_id}}); }

void AmplitudeHelper::InterstitialStarted(const std::string& placement) {
  SendEvent("interstitial_started", {{"placement", placement}});
}
void AmplitudeHelper::InterstitialComplete(const std::string& placement) {
  SendEvent("interstitial_complete", {{"placement", placement}});
}
void AmplitudeHelper::BannerStarted() { SendEvent("banner_started"); }
void AmplitudeHelper::BannerCompleted() { SendEvent("banner_completed"); }

void AmplitudeHelper::TutorialStarted() { SendEvent("tutorial_started"); }
void AmplitudeHelper::TutorialNStarted(int number) {
  // The number goes into the event name and is also sent as a property, so steps can be told apart
  // by either.
  SendEvent(Placeholders::Fill("tutorial_{0}_started", {std::to_string(number)}), {{"number", number}});
}
void AmplitudeHelper::TutorialNCompleted(int number) {
  SendEvent(Placeholders::Fill("tutorial_{0}_completed", {std::to_string(number)}), {{"number", number}});
}
void AmplitudeHelper::TutorialCompleted() { SendEvent("tutorial_completed"); }

void AmplitudeHelper::LevelPartNStarted(int level_id, int number) {
  // Only the part number enters the event name; the level is carried by the properties alone.
  SendEvent(Placeholders::Fill("level_part_{0}_started", {std::to_string(number)}),
            {{"level_id", level_id}, {"number", number}});
}
void AmplitudeHelper::LevelPartNFinished(int level_id, int number) {
  SendEvent(Placeholders::Fill("level_part_{0}_finished", {std::to_string(number)}),
            {{"level_id", level_id}, {"number", number}});
}
void AmplitudeHelper::UsedBooster(int level_id) { SendEvent("used_booster", {{"level_id", level_id}}); }

void AmplitudeHelper::RewardedStarted(const std::string& placement) {
  SendEvent("rewarded_started", {{"placement", placement}});
}
void AmplitudeHelper::RewardedComplete(const std::string& placement) {
  SendEvent("rewarded_complete", {{"placement", placement}});
}

void AmplitudeHelper::PurchaseSuccess() { SendEvent("purchase_success"); }
void AmplitudeHelper::PurchaseInappSuccess() { SendEvent("purchase_inapp_success"); }
void AmplitudeHelper::PurchaseSubscriptionSuccess() { SendEvent("purchase_subscription_success"); }
void AmplitudeHelper::SubscriptionShow() { SendEvent("subscription_show"); }
