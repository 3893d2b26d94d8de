/*
 * Turns a request to play a named sound into at most one start on the output device. Play looks
 * the name up, works out gain and pitch from the intensity, then checks the time since the last
 * start and the voices still sounding; a request that passes is noted and handed to the device.
 * The ends of voices are worked out from game time, because the device reports nothing back.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

AudioSystem::~AudioSystem() {
  if (device_) device_->Close();
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (device_) {
    device_->StopAll();
    device_->Close();
  }
  device_.reset();
  voices_.clear();
  // Set before the null and Open checks, so a failed choice stays silent instead of Device()
  // making a recorder.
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
  if (on) return;
  voices_.clear();
  if (AudioDevice* device = Device()) device->StopAll();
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
    // With a range of 4 to 16, intensity 10 gives k = 0.5; gains of 0.3 to 1 then multiply the mix
    // gain by 0.65.
    const float k = std::clamp((intensity - mix.intensityFrom) / (mix.intensityTo - mix.intensityFrom), 0.0f, 1.0f);
    gain *= mix.gainFrom + (mix.gainTo - mix.gainFrom) * k;
    pitch = mix.pitchFrom + (mix.pitchTo - mix.pitchFrom) * k;
  }
  AudioDevice* device = Device();
  if (!device || gain <= 0.0f) return false;

  const double now = engine_.Time().time;
  auto last = std::find_if(lastStart_.begin(), lastStart_.end(), [&](const auto& l) { return l.first == name; });
  // The small tolerance keeps rounding from refusing a start that comes exactly `minInterval`
  // after the last.
  if (last != lastStart_.end() && now - last->second < mix.minInterval - 1e-9) return false;
  std::erase_if(voices_, [now](const Voice& v) { return v.end <= now; });
  const auto same = std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == name; });
  if (same >= mix.maxVoices || static_cast<int>(voices_.size()) >= kMaxVoices) return false;

  // Pitch shortens the voice: a 1 s clip at pitch 2 holds its place for 0.5 s.
  const double length = sound->clip ? sound->clip->Duration() / pitch : 0.0;
  voices_.push_back({std::string(name), now + length});
  if (last == lastStart_.end()) {
    lastStart_.emplace_back(std::string(name), now);
  } else {
    last->second = now;
  }
  device->Play(SoundVoice{std::string(name), sound->clip, gain, pitch, now});
  return true;
}

void AudioSystem::Shutdown() {
  if (!device_) return;
  device_->StopAll();
  device_->Close();
  device_.reset();
}

}  // namespace engine
