/*
 * Turns audio calls into records that can be read back, with no sound made. Play and MusicGain
 * append to queues that drop their oldest entry past kKept.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

namespace engine {

void RecordingAudioDevice::Play(const SoundVoice& voice) {
  ++total_;
  played_.push_back({voice.name, voice.gain, voice.pitch, voice.time});
  if (played_.size() > kKept) played_.pop_front();
}

void RecordingAudioDevice::PlayMusic(const SoundVoice& voice) {
  music_ = voice.name;
  ++musicStarts_;
  MusicGain(voice.gain, voice.time);
}

void RecordingAudioDevice::MusicGain(float gain, double time) {
  musicGain_ = gain;
  musicGains_.push_back({time, gain});
  if (musicGains_.size() > kKept) musicGains_.pop_front();
}

// Looks only at kept starts: after 5000 plays of one name it gives 4096, while total_ is 5000.
int RecordingAudioDevice::Count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(played_.begin(), played_.end(), [&](const Played& p) { return p.name == name; }));
}

void RecordingAudioDevice::Clear() {
  played_.clear();
  total_ = 0;
  stops_ = 0;
}

}  // namespace engine
