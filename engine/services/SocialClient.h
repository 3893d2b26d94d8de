#pragma once

#include <functional>
#include <vector>

namespace engine {

class EventRecorder;

// The social platform client: initialised once, then records app activations (stream "social",
// event "app_activated"). Initialisation completes on the next frame, as a platform's would, and
// then runs the completion callbacks on the main thread.
class SocialClient {
 public:
  static constexpr const char* kStream = "social";

  explicit SocialClient(EventRecorder& recorder) : recorder_(&recorder) {}

  bool IsInitialized() const { return initialized_; }
  // A callback given while already initialised runs on the next frame too.
  void Init(std::function<void()> onInitComplete);
  // Before initialisation the activation is dropped with a warning.
  void ActivateApp();
  // Main thread, each frame.
  void Poll();

 private:
  EventRecorder* recorder_;
  std::vector<std::function<void()>> waiting_;
  bool initialized_ = false;
  bool pending_ = false;
};

}  // namespace engine
