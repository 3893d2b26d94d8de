/*
 * Decides which sounds and music are heard and passes them to the audio device. Play runs a
 * request through a chain of refusals, and only a sound that passes them all is recorded in
 * voices_ and lastStart_ and sent out. Music is kept as a name in music_, with musicOn_ telling
 * whether the device was asked to play it, so that the name survives sound being switched off.
 * AfterFrame then works out the music's loudness from its mix, the duck that Play triggers and any
 * fade. Timing follows game time, not the device's report.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

AudioSystem::~AudioSystem() {
  if (device_) device_->Close();
}

// The old device is silenced and closed before the new one opens. deviceChosen_ is set even for
// null or a failed open, which keeps Device() from putting a recorder in its place.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (device_) {
    device_->StopAll();
    device_->Close();
  }
  device_.reset();
  voices_.clear();
  deviceChosen_ = true;
  if (!device) return;
  std::string error;
  if (!device->Open(error)) {
    if (!silentLogged_) {
      silentLogged_ = true;
      Log::Warning("audio: no sound device could be opened (" + error + "); the game runs silent");
    }
    return;
  }
  device_ = std::move(device);
  Log::Info("audio: sound goes to " + device_->Name());
}

AudioDevice* AudioSystem::Device() {
  // Headless runs and tests set no device: they hear the game through a recorder.
  if (!deviceChosen_) {
    deviceChosen_ = true;
    device_ = std::make_unique<RecordingAudioDevice>();
  }
  return device_.get();
}

void AudioSystem::Enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) {
    // The music that was playing starts again.
    if (!music_.empty()) {
      // PlayMusic takes a view, so it needs this copy: a view of music_ would not survive the
      // clear.
      const std::string name = music_;
      music_.clear();
      PlayMusic(name);
    }
    return;
  }
  voices_.clear();
  musicOn_ = false;
  if (AudioDevice* device = Device()) device->StopAll();
}

void AudioSystem::PlayMusic(std::string_view name) {
  const bool fading = fadeStart_ >= 0.0;
  if (name == music_ && !fading && (musicOn_ || !enabled_)) return;
  const SoundLibrary::Sound* sound = sounds_.Find(name);
  if (!sound || !sound->clip) {
    if (!sounds_.Empty() && unknownLogged_.emplace(name).second) {
      Log::Warning("audio: there is no music '" + std::string(name) + "' (content/" + std::string(name) + ".json)");
    }
    StopMusic();
    return;
  }
  music_ = std::string(name);
  fadeStart_ = -1.0;
  musicOn_ = false;
  if (!enabled_) return;
  AudioDevice* device = Device();
  if (!device) return;
  // Music that starts during an effect starts at the current duck. AfterFrame compares with
  // sentGain_ and sends only what differs from it.
  sentGain_ = sound->mix.gain * duck_;
  device->PlayMusic(SoundVoice{music_, sound->clip, sentGain_, 1.0f, engine_.Time().time});
  musicOn_ = true;
}

void AudioSystem::FadeOutMusic(float seconds) {
  // A fade under way keeps its start and length; a second request does not prolong it.
  if (music_.empty() || fadeStart_ >= 0.0) return;
  if (seconds <= 0.0f) {
    StopMusic();
    return;
  }
  fadeStart_ = engine_.Time().time;
  fadeLength_ = seconds;
}

void AudioSystem::StopMusic() {
  if (musicOn_) {
    if (AudioDevice* device = Device()) device->StopMusic();
  }
  music_.clear();
  musicOn_ = false;
  fadeStart_ = -1.0;
}

void AudioSystem::AfterFrame() {
  if (!musicOn_) return;
  const double now = engine_.Time().time;
  // The duck eases down and back up over about a tenth of a second.
  const float target = now < duckUntil_ ? kDuckGain : 1.0f;
  // At 60 frames a second the step is 1/6 of the remaining gap: from 1 towards 0.45 the first
  // frame gives about 0.91. The clamp keeps a long frame from overshooting.
  const float step = std::clamp(engine_.Time().frameDeltaTime * 10.0f, 0.0f, 1.0f);
  duck_ += (target - duck_) * step;
  if (std::abs(duck_ - target) < 0.01f) duck_ = target;
  float fade = 1.0f;
  if (fadeStart_ >= 0.0) {
    // Linear in game time: 0.5 s into a 2 s fade leaves 0.75. The length is above zero here, since
    // FadeOutMusic stops the music at once otherwise.
    fade = 1.0f - static_cast<float>((now - fadeStart_) / fadeLength_);
    if (fade <= 0.0f) {
      StopMusic();
      return;
    }
  }
  const SoundLibrary::Sound* sound = sounds_.Find(music_);
  const float gain = (sound ? sound->mix.gain : 1.0f) * duck_ * fade;
  if (std::abs(gain - sentGain_) < 1e-3f) return;
  sentGain_ = gain;
  if (AudioDevice* device = Device()) device->MusicGain(gain, now);
}

bool AudioSystem::Play(std::string_view name, float intensity) {
  if (!enabled_) return false;
  const SoundLibrary::Sound* sound = sounds_.Find(name);
  if (!sound) {
    // Content without sounds plays silently; a name missing from sounds that are there is a mistake.
    if (!sounds_.Empty() && unknownLogged_.emplace(name).second) {
      Log::Warning("audio: there is no sound '" + std::string(name) + "' (content/sounds/" + std::string(name) +
                   ".json)");
    }
    return false;
  }
  const SoundMix& mix = sound->mix;
  float gain = mix.gain;
  float pitch = 1.0f;
  if (mix.hasIntensity) {
    // Written as a negation so that a NaN intensity is refused too.
    if (!(intensity >= mix.intensityFrom)) return false;
    const float k = std::clamp((intensity - mix.intensityFrom) / (mix.intensityTo - mix.intensityFrom), 0.0f, 1.0f);
    gain *= mix.gainFrom + (mix.gainTo - mix.gainFrom) * k;
    pitch = mix.pitchFrom + (mix.pitchTo - mix.pitchFrom) * k;
  }
  AudioDevice* device = Device();
  if (!device || gain <= 0.0f) return false;

  const double now = engine_.Time().time;
  auto last = std::find_if(lastStart_.begin(), lastStart_.end(), [&](const auto& l) { return l.first == name; });
  // The small tolerance lets a sound due exactly at its interval start despite rounding. A refused
  // request leaves lastStart_ alone, so it does not lengthen the wait.
  if (last != lastStart_.end() && now - last->second < mix.minInterval - 1e-9) return false;
  std::erase_if(voices_, [now](const Voice& v) { return v.end <= now; });
  const auto same = std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == name; });
  if (same >= mix.maxVoices || static_cast<int>(voices_.size()) >= kMaxVoices) return false;

  // A higher pitch ends sooner: a 1 s clip at pitch 2 holds its voice for 0.5 s. Without a clip
  // the voice has ended by the next Play.
  const double length = sound->clip ? sound->clip->Duration() / pitch : 0.0;
  voices_.push_back({std::string(name), now + length});
  if (last == lastStart_.end()) {
    lastStart_.emplace_back(std::string(name), now);
  } else {
    last->second = now;
  }
  device->Play(SoundVoice{std::string(name), sound->clip, gain, pitch, now});
  if (gain >= kDuckFrom) duckUntil_ = now + kDuckHold;  // footfalls and other murmurs do not duck it
  return true;
}

// Goes to device_ directly, because Device() could create a recorder just to close it. The reset
// keeps the destructor from closing the device twice.
void AudioSystem::Shutdown() {
  if (!device_) return;
  device_->StopAll();
  device_->Close();
  device_.reset();
}

}  // namespace engine
