#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;

// A named clip: its length in seconds and whether it repeats.
struct AnimationClip {
  std::string name;
  float length = 1.0f;
  bool loop = false;
};

// Plays one named clip at a time and keeps its time; the front-end samples the clip at that time. The
// default clip is what Play() starts; with `playAutomatically` it also starts when the object becomes
// active. Time advances in Update by the frame's duration; a clip that does not loop stops at its end.
class ClipPlayer : public Component {
 public:
  void AddClip(AnimationClip clip);
  const std::vector<AnimationClip>& Clips() const { return clips_; }
  const std::string& DefaultClip() const { return defaultClip_; }
  void DefaultClip(std::string name) { defaultClip_ = std::move(name); }
  bool PlayAutomatically() const { return playAutomatically_; }
  void PlayAutomatically(bool on) { playAutomatically_ = on; }

  // Start from the beginning; false (with a warning) when there is no such clip.
  bool Play();
  bool Play(std::string_view clip);
  void Stop();
  bool IsPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clip) const { return playing_ && playing_->name == clip; }
  // The clip in play ("" when none) and the seconds into it (wrapped for a looping clip).
  std::string_view Current() const { return playing_ ? std::string_view(playing_->name) : std::string_view(); }
  float Time() const { return time_; }

  // Content: "Clips" (names), "ClipLengths" (seconds, by index; 1 s where missing), "Loop" (for every
  // clip from content), "DefaultClip", "PlayAutomatically".
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  const char* TypeName() const override { return "ClipPlayer"; }

 private:
  std::vector<std::string> clipNames_;
  std::vector<float> clipLengths_;
  bool loop_ = false;
  std::vector<AnimationClip> clips_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  const AnimationClip* playing_ = nullptr;  // into clips_, cleared whenever clips_ changes
  float time_ = 0.0f;
};

}  // namespace engine
