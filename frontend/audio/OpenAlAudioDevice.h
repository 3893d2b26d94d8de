#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace frontend {

// The sound card, through OpenAL: a pool of sources that play the audio system's voices, and one
// buffer per clip, made the first time the clip plays, and a source of its own for the looping music. Open fails
// cleanly where there is no output (a machine without a sound card); the audio system then keeps the game silent.
class OpenAlAudioDevice : public engine::AudioDevice {
 public:
  static constexpr int kSources = 16;

  // `deviceName` empty: the system's default output.
  explicit OpenAlAudioDevice(std::string deviceName = {});
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  bool Open(std::string& error) override;
  void Play(const engine::SoundVoice& voice) override;
  void StopAll() override;
  void PlayMusic(const engine::SoundVoice& voice) override;
  void MusicGain(float gain, double time) override;
  void StopMusic() override;
  void Close() override;
  std::string Name() const override;

  // How many sources are playing now.
  int Playing() const;
  // How many clips have a buffer.
  size_t Buffers() const { return buffers_.size(); }

 private:
  struct Buffer {
    std::shared_ptr<const engine::SoundClip> clip;  // kept, so the clip outlives its buffer
    unsigned id = 0;
  };
  unsigned BufferFor(const std::shared_ptr<const engine::SoundClip>& clip);
  unsigned FreeSource();

  std::string deviceName_;
  std::string openedName_;
  // OpenAL's own handles; their types differ between OpenAL's implementations, so they stay in the source.
  struct Handles;
  std::unique_ptr<Handles> al_;
  std::vector<unsigned> sources_;
  unsigned music_ = 0;                // a source of its own that loops
  std::vector<unsigned> startOrder_;  // sources from the longest playing to the newest
  std::vector<Buffer> buffers_;
};

}  // namespace frontend
