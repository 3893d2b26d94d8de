#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/services/AnalyticsProperties.h"

namespace engine {
class EventClient;
}

// Sends the game's named events with their properties to the event analytics service. Lives on a
// scene object that survives scene loads; callers reach it through Inctance() and skip their report
// while it answers nullptr. Events sent before the client is set up (first frame) are dropped.
class AmplitudeHelper : public engine::Component {
 public:
  // Content fields. Both are secrets of the game's analytics account: never logged, never queued.
  std::string apiKey;     // the service's API key for the game
  std::string serverUrl;  // the service's endpoint; empty keeps every event in the local queue

  // The singleton slot: the first helper created, nullptr while empty or once it was destroyed.
  static AmplitudeHelper* Inctance() { return _instance.Get(); }

  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const engine::AnalyticsProperties& properties);

  void LevelStarted(int level_id);
  void LevelCompleted(int level_id);
  void LevelFailed(int level_id);
  void LevelRestart(int level_id);
  void InterstitialStarted(const std::string& placement);
  void InterstitialComplete(const std::string& placement);
  void BannerStarted();
  void BannerCompleted();
  void TutorialStarted();
  void TutorialNStarted(int number);
  void TutorialNCompleted(int number);
  void TutorialCompleted();
  void LevelPartNStarted(int level_id, int number);
  void LevelPartNFinished(int level_id, int number);
  void UsedBooster(int level_id);
  void RewardedStarted(const std::string& placement);
  void RewardedComplete(const std::string& placement);
  void PurchaseSuccess();
  void PurchaseInappSuccess();
  void PurchaseSubscriptionSuccess();
  void SubscriptionShow();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "AmplitudeHelper"; }

 private:
  void Init();
  void SessionFirst();
  void SessionStart();
  // What session_started carries for the run numbered `count`.
  engine::AnalyticsProperties SessionProperties(int count);

  engine::EventClient* _amplitude = nullptr;  // the engine's default client, set by Init()
  static inline engine::InstanceSlot<AmplitudeHelper> _instance;
};
