#include "game/analytics/AmplitudeHelper.h"

engine::Ref<AmplitudeHelper> AmplitudeHelper::inctance_;

AmplitudeHelper* AmplitudeHelper::Inctance() { return inctance_.Get(); }

void AmplitudeHelper::Awake() {
  if (!inctance_) inctance_.Reset(this);
}
void AmplitudeHelper::Start() {}
void AmplitudeHelper::OnDestroy() {}
void AmplitudeHelper::Init() {}
void AmplitudeHelper::SessionFirst() {}
void AmplitudeHelper::SessionStart() {}
void AmplitudeHelper::SendEvent(const std::string&) {}
void AmplitudeHelper::SendEvent(const std::string&, const engine::AnalyticsProperties&) {}
void AmplitudeHelper::LevelStarted(int) {}
void AmplitudeHelper::LevelCompleted(int) {}
void AmplitudeHelper::LevelFailed(int) {}
void AmplitudeHelper::LevelRestart(int) {}
void AmplitudeHelper::InterstitialStarted(const std::string&) {}
void AmplitudeHelper::InterstitialComplete(const std::string&) {}
void AmplitudeHelper::BannerStarted() {}
void AmplitudeHelper::BannerCompleted() {}
void AmplitudeHelper::TutorialStarted() {}
void AmplitudeHelper::TutorialNStarted(int) {}
void AmplitudeHelper::TutorialNCompleted(int) {}
void AmplitudeHelper::TutorialCompleted() {}
void AmplitudeHelper::LevelPartNStarted(int, int) {}
void AmplitudeHelper::LevelPartNFinished(int, int) {}
void AmplitudeHelper::UsedBooster(int) {}
void AmplitudeHelper::RewardedStarted(const std::string&) {}
void AmplitudeHelper::RewardedComplete(const std::string&) {}
void AmplitudeHelper::PurchaseSuccess() {}
void AmplitudeHelper::PurchaseInappSuccess() {}
void AmplitudeHelper::PurchaseSubscriptionSuccess() {}
void AmplitudeHelper::SubscriptionShow() {}
