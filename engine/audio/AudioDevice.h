#pragma once

#include <memory>
#include <string>

#include "engine/audio/SoundClip.h"

namespace engine {

// One sound to start now, as the audio system decided it.
struct SoundVoice {
  std::string name;
  std::shared_ptr<const SoundClip> clip;  // the same clip object every time the sound plays
  float gain = 1.0f;
  float pitch = 1.0f;  // playback rate: 2 plays an octave up in half the time
  double time = 0.0;   // game time of the start
};

// Where sounds go: a sound card, a recorder for tests and headless runs, or nothing. The audio system
// makes every decision (what plays, how loud, how many at once); a device only outputs.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Opens the output; false with a reason when there is none.
  virtual bool Open(std::string& error) = 0;
  // Starts a sound; it plays to its end unless stopped.
  virtual void Play(const SoundVoice& voice) = 0;
  // Silences every sound at once (the music too).
  virtual void StopAll() = 0;
  // Starts a clip that loops without a gap until StopMusic, at `voice.gain`, in place of any music
  // that played. A device without music plays none.
  virtual void PlayMusic(const SoundVoice& /*voice*/) {}
  // The loudness of the music now (ducked under effects, faded at a level's end).
  virtual void MusicGain(float /*gain*/, double /*time*/) {}
  virtual void StopMusic() {}
  // Releases the output; no call follows but the destructor.
  virtual void Close() {}
  // What the output is, for the log ("recorder", the sound card's name).
  virtual std::string Name() const = 0;
};

}  // namespace engine
