#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/System.h"

namespace engine {

class Engine;

// The game's sound: plays sounds of the library by name on the audio device, deciding what is heard.
//   - Switched off, it plays nothing and silences what sounds (the player's sound setting).
//   - A sound restarts no sooner than its `minInterval`, and no more than `maxVoices` copies of it, nor
//     more than kMaxVoices sounds in all, play at once: a burst of coins is a ripple, not a roar.
//   - A sound with an intensity range grows louder and higher with the intensity it is played at and
//     is not played below the range.
//   - Music loops underneath (PlayMusic), ducked for a moment under every louder effect, faded out
//     on request and silenced with everything else when sound is switched off.
// Until a device is set, sounds go to a recorder (headless runs and tests hear them there). A device
// that does not open leaves the game silent; that is logged once.
class AudioSystem : public System {
 public:
  static constexpr int kMaxVoices = 16;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Opens and takes `device`; null, or a device that does not open, leaves the game silent.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  // The device sounds go to; nullptr while the game is silent.
  AudioDevice* Device();

  SoundLibrary& Sounds() { return sounds_; }

  bool Enabled() const { return enabled_; }
  // Off silences every sound at once; nothing plays until it is on again.
  void Enabled(bool on);

  // Starts the sound `name`; false when it is not played (off, unknown, too soon, too many, too weak).
  // The music ducks under it for a moment.
  bool Play(std::string_view name, float intensity = 1.0f);

  // Loops the music `name` (a sound of the library, "music/coast") from its start; the same music
  // already playing, and not fading out, plays on. Off, it is remembered and starts when sound is on
  // again. An unknown name stops the music.
  void PlayMusic(std::string_view name);
  // Fades the music out over `seconds` of game time, then stops it.
  void FadeOutMusic(float seconds);
  void StopMusic();
  // The music playing or waiting for sound to be switched on; "" for none.
  const std::string& Music() const { return music_; }

  static constexpr float kDuckGain = 0.45f;  // the music under an effect
  static constexpr float kDuckHold = 0.25f;  // seconds after an effect starts
  static constexpr float kDuckFrom = 0.25f;  // the effects played at least this loud duck it
  void AfterFrame() override;

  void Shutdown() override;

 private:
  struct Voice {
    std::string name;
    double end = 0.0;
  };

  Engine& engine_;
  SoundLibrary sounds_;
  std::unique_ptr<AudioDevice> device_;
  bool deviceChosen_ = false;
  bool silentLogged_ = false;
  bool enabled_ = true;
  std::vector<Voice> voices_;
  std::vector<std::pair<std::string, double>> lastStart_;
  std::set<std::string, std::less<>> unknownLogged_;
  std::string music_;
  bool musicOn_ = false;  // started on the device
  double duckUntil_ = -1.0;
  float duck_ = 1.0f;
  double fadeStart_ = -1.0;
  float fadeLength_ = 0.0f;
  float sentGain_ = -1.0f;
};

}  // namespace engine
