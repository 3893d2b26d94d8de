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
  void StopAll() override {
    ++stops_;
    music_.clear();
  }
  void PlayMusic(const SoundVoice& voice) override;
  void MusicGain(float gain, double time) override;
  void StopMusic() override { music_.clear(); }
  std::string Name() const override { return "recorder"; }

  const std::deque<Played>& Entries() const { return played_; }
  // The music that loops now ("" for none), and how loud; every change of that loudness with its time.
  const std::string& Music() const { return music_; }
  float MusicGainNow() const { return musicGain_; }
  struct GainChange {
    double time = 0.0;
    float gain = 0.0f;
  };
  const std::deque<GainChange>& MusicGains() const { return musicGains_; }
  int MusicStarts() const { return musicStarts_; }
  // How many starts of the sound of that name are kept.
  int Count(std::string_view name) const;
  size_t Total() const { return total_; }
  int Stops() const { return stops_; }
  void Clear();

 private:
  std::deque<Played> played_;
  size_t total_ = 0;
  int stops_ = 0;
  std::string music_;
  float musicGain_ = 0.0f;
  int musicStarts_ = 0;
  std::deque<GainChange> musicGains_;
};

}  // namespace engine
