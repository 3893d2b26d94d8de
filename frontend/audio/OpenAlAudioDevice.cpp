/*
 * Plays mono clips through OpenAL, with a fixed pool of sources for effects and one more source
 * for looping music. A voice goes from Play through BufferFor, which turns its clip into a 16-bit
 * buffer once and keeps it, to FreeSource, which picks the source that plays it. Open has to
 * succeed before there is any sound: until then, and after Close, the playing and stopping calls
 * do nothing. The start order of the sources is shared between Play and FreeSource to decide which
 * sound gives way.
 */
#include "frontend/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace frontend {

// A null context is what the other methods take as "not open".
struct OpenAlAudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
};

OpenAlAudioDevice::OpenAlAudioDevice(std::string deviceName)
    : deviceName_(std::move(deviceName)), al_(std::make_unique<Handles>()) {}

OpenAlAudioDevice::~OpenAlAudioDevice() { Close(); }

bool OpenAlAudioDevice::Open(std::string& error) {
  // Opening again first gives back whatever an earlier Open made.
  Close();
  al_->device = alcOpenDevice(deviceName_.empty() ? nullptr : deviceName_.c_str());
  if (!al_->device) {
    error = deviceName_.empty() ? "OpenAL found no output device" : "OpenAL could not open '" + deviceName_ + "'";
    return false;
  }
  al_->context = alcCreateContext(al_->device, nullptr);
  if (!al_->context || alcMakeContextCurrent(al_->context) != ALC_TRUE) {
    error = "OpenAL could not make a context on its output device";
    Close();
    return false;
  }
  const ALchar* name = alcGetString(al_->device, ALC_DEVICE_SPECIFIER);
  openedName_ = name ? name : "OpenAL";
  alGetError();
  sources_.assign(kSources, 0);
  alGenSources(kSources, sources_.data());
  if (alGetError() == AL_NO_ERROR) alGenSources(1, &music_);
  if (alGetError() != AL_NO_ERROR) {
    sources_.clear();
    music_ = 0;
    error = "OpenAL could not make its sources";
    Close();
    return false;
  }
  return true;
}

// Takes things down in the order OpenAL demands: a buffer still attached to a source cannot be
// deleted, so the sources go first, and the context goes before its device. It also clears up
// after a half-finished Open, and a second call finds nothing left to do.
void OpenAlAudioDevice::Close() {
  if (al_->context) {
    alcMakeContextCurrent(al_->context);
    if (!sources_.empty()) {
      for (ALuint s : sources_) alSourceStop(s);
      alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    if (music_) {
      alSourceStop(music_);
      alDeleteSources(1, &music_);
    }
    for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al_->context);
  }
  if (al_->device) alcCloseDevice(al_->device);
  al_->context = nullptr;
  al_->device = nullptr;
  sources_.clear();
  music_ = 0;
  startOrder_.clear();
  buffers_.clear();
}

std::string OpenAlAudioDevice::Name() const { return openedName_.empty() ? "OpenAL" : openedName_; }

// Answers 0 when no buffer could be made. Clips are matched by pointer, not by content, so two
// equal clips held separately get a buffer each.
unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const engine::SoundClip>& clip) {
  for (const Buffer& b : buffers_) {
    if (b.clip == clip) return b.id;
  }
  std::vector<std::int16_t> pcm(clip->samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Samples beyond full scale would overflow 16 bits, so they are clamped: 1.5 becomes 32767,
    // while 0.5 gives 16383.5, rounded to 16384.
    const float s = std::clamp(clip->samples[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  // Each sample takes two bytes, and the byte count must fit OpenAL's signed size.
  if (pcm.size() > static_cast<size_t>(INT_MAX / 2)) return 0;
  ALuint id = 0;
  // Drops any earlier error, so that the check below speaks for this upload alone.
  alGetError();
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_.push_back({clip, id});
  return id;
}

unsigned OpenAlAudioDevice::FreeSource() {
  for (ALuint s : sources_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return s;
  }
  // All are busy (the audio system keeps below that): the longest playing one makes room.
  const ALuint oldest = startOrder_.empty() ? sources_.front() : startOrder_.front();
  alSourceStop(oldest);
  return oldest;
}

void OpenAlAudioDevice::Play(const engine::SoundVoice& voice) {
  if (!al_->context || !voice.clip || voice.clip->samples.empty()) return;
  alcMakeContextCurrent(al_->context);
  const ALuint buffer = BufferFor(voice.clip);
  if (!buffer) return;
  const ALuint source = FreeSource();
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::max(0.0f, voice.gain));
  alSourcef(source, AL_PITCH, std::clamp(voice.pitch, 0.25f, 4.0f));
  alSourcePlay(source);
  // Moves a reused source to the back, so each is listed once and the front stays the oldest
  // start.
  std::erase(startOrder_, source);
  startOrder_.push_back(source);
}

void OpenAlAudioDevice::StopAll() {
  if (!al_->context) return;
  alcMakeContextCurrent(al_->context);
  for (ALuint s : sources_) alSourceStop(s);
  if (music_) alSourceStop(music_);
}

void OpenAlAudioDevice::PlayMusic(const engine::SoundVoice& voice) {
  if (!al_->context || !music_ || !voice.clip || voice.clip->samples.empty()) return;
  alcMakeContextCurrent(al_->context);
  const ALuint buffer = BufferFor(voice.clip);
  if (!buffer) return;
  // OpenAL refuses a new buffer on a source that is still playing.
  alSourceStop(music_);
  alSourcei(music_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(music_, AL_LOOPING, AL_TRUE);
  alSourcef(music_, AL_GAIN, std::max(0.0f, voice.gain));
  alSourcePlay(music_);
}

void OpenAlAudioDevice::MusicGain(float gain, double) {
  if (!al_->context || !music_) return;
  alcMakeContextCurrent(al_->context);
  alSourcef(music_, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlAudioDevice::StopMusic() {
  if (!al_->context || !music_) return;
  alcMakeContextCurrent(al_->context);
  alSourceStop(music_);
}

// The music source is not in the pool and so is not counted.
int OpenAlAudioDevice::Playing() const {
  if (!al_->context) return 0;
  int playing = 0;
  for (ALuint s : sources_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    playing += state == AL_PLAYING ? 1 : 0;
  }
  return playing;
}

}  // namespace frontend
