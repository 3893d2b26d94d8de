/*
 * Keeps a list of named clips and a playhead over the one in play. Awake turns the content's names
 * and lengths into clips through AddClip, Play points playing_ at an entry and rewinds time_, and
 * Update moves time_ on. Adding a clip ends playback, so Play has to come after it.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void ClipPlayer::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<ClipPlayer>("ClipPlayer")
                   .Field("Clips", &ClipPlayer::clipNames_)
                   .Field("ClipLengths", &ClipPlayer::clipLengths_)
                   .Field("Loop", &ClipPlayer::loop_)
                   .Field("DefaultClip", &ClipPlayer::defaultClip_)
                   .Field("PlayAutomatically", &ClipPlayer::playAutomatically_));
}

void ClipPlayer::Awake() {
  for (size_t i = 0; i < clipNames_.size(); ++i) {
    AddClip({clipNames_[i], i < clipLengths_.size() ? clipLengths_[i] : 1.0f, loop_});
  }
}

void ClipPlayer::AddClip(AnimationClip clip) {
  if (!std::isfinite(clip.length) || clip.length < 0.0f) clip.length = 0.0f;
  // playing_ points into clips_, where push_back may move the entries and a clip of the same name
  // is overwritten in place.
  playing_ = nullptr;
  for (AnimationClip& c : clips_) {
    if (c.name == clip.name) {
      c = std::move(clip);
      return;
    }
  }
  if (defaultClip_.empty()) defaultClip_ = clip.name;
  clips_.push_back(std::move(clip));
}

bool ClipPlayer::Play() { return Play(defaultClip_); }

// An unknown name leaves the clip in play and its time as they were.
bool ClipPlayer::Play(std::string_view clip) {
  for (const AnimationClip& c : clips_) {
    if (c.name == clip) {
      playing_ = &c;
      time_ = 0.0f;
      return true;
    }
  }
  const std::string owner = gameObject() ? gameObject()->Name() : std::string("?");
  Log::Warning("ClipPlayer on '" + owner + "': no clip named '" + std::string(clip) + "'", this);
  return false;
}

void ClipPlayer::Stop() {
  playing_ = nullptr;
  time_ = 0.0f;
}

void ClipPlayer::OnEnable() {
  if (playAutomatically_ && !defaultClip_.empty()) Play();
}

void ClipPlayer::Update() {
  if (!playing_) return;
  time_ += engine().Time().frameDeltaTime;
  if (time_ < playing_->length) return;
  if (playing_->loop && playing_->length > 0.0f) {
    // Keeps the overshoot: with a length of 2 s, a time of 2.3 becomes 0.3. The test for a
    // positive length matters because fmod by zero gives NaN.
    time_ = std::fmod(time_, playing_->length);
  } else {
    time_ = playing_->length;
    playing_ = nullptr;
  }
}

}  // namespace engine
