#include "engine/services/SocialClient.h"

#include "engine/core/Log.h"
#include "engine/services/EventRecorder.h"

namespace engine {

void SocialClient::Init(std::function<void()> onInitComplete) {
  pending_ = true;
  if (onInitComplete) waiting_.push_back(std::move(onInitComplete));
}

void SocialClient::ActivateApp() {
  if (!initialized_) {
    Log::Warning("social platform: app activation before initialisation, dropped");
    return;
  }
  recorder_->Record(kStream, "app_activated", {});
}

void SocialClient::Poll() {
  if (!pending_) return;
  pending_ = false;
  initialized_ = true;
  // A callback may call Init again; that one waits for the next frame.
  auto callbacks = std::move(waiting_);
  waiting_.clear();
  for (auto& fn : callbacks) fn();
}

}  // namespace engine
