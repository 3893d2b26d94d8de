#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Keeps what was played and when, instead of playing it: the device of headless runs and tests. It
// keeps the latest `kKept` starts (a long run does not grow without bound) and counts them all.
class RecordingAudioDevice : public AudioDevice {
 public:
  static constexpr size_t kKept = 4096;

  struct Played {
    std::string name;
    float gain = 1.0f;
    float pitch = 1.0f;
    double time = 0.0;
  };

  bool Open(std::string&) override { return true; }
  void Play(const SoundVoice& voice) override;
  void StopAll() override { ++stops_; }
  std::string Name() const override { return "recorder"; }

  const std::deque<Played>& Entries() const { return played_; }
  // How many starts of the sound of that name are kept.
  int Count(std::string_view name) const;
  size_t Total() const { return total_; }
  int Stops() const { return stops_; }
  void Clear();

 private:
  std::deque<Played> played_;
  size_t total_ = 0;
  int stops_ = 0;
};

}  // namespace engine
