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
  bool Play(std::string_view name, float intensity = 1.0f);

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
};

}  // namespace engine
