/*
 * Turns a JSON description of a short tune into a sampled loop. Parse checks every number and note
 * word and stops at the first error, naming where it is. Synthesize relies on those checks: it
 * walks each voice step by step, turns words into pitches with NoteFrequency, shapes the waves
 * from Sample with an envelope and adds them into one buffer. Notes that run past the end wrap to
 * the start, and the finished mix is scaled last, once its peak is known.
 */
#include "engine/audio/MusicRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// A missing key is no error: `out` keeps its default. The bounds are inclusive and tested as
// double, before the value is narrowed to float; on failure `out` is untouched.
bool Number(const nlohmann::json& o, const char* name, float& out, float min, float max, std::string& error) {
  const auto it = o.find(name);
  if (it == o.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
    std::ostringstream text;
    text << name << ": needs a number from " << min << " to " << max;
    error = text.str();
    return false;
  }
  out = it->get<float>();
  return true;
}

// `phase` counts cycles, not radians, and may grow past 1: the shapes other than sine and noise
// use its fractional part. The triangle runs from 1 at phase 0 through 0 at 0.25 to -1 at 0.5.
float Sample(MusicRecipe::Wave wave, float phase, std::uint32_t& noise, float& low, float cutoff, int rate) {
  switch (wave) {
    case MusicRecipe::Wave::Sine:
      return std::sin(2.0f * kPi * phase);
    case MusicRecipe::Wave::Square:
      return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
    case MusicRecipe::Wave::Triangle: {
      const float p = phase - std::floor(phase);
      return 4.0f * std::abs(p - 0.5f) - 1.0f;
    }
    case MusicRecipe::Wave::Saw:
      return 2.0f * (phase - std::floor(phase)) - 1.0f;
    case MusicRecipe::Wave::Noise: {
      // The generator relies on unsigned wrap-around. Its top 24 bits fit a float exactly and map
      // to -1 up to just below 1; a one-pole low-pass then smooths them, with `low` carrying the
      // filter's state from sample to sample.
      noise = noise * 1664525u + 1013904223u;
      const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
      const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / static_cast<float>(rate));
      low += a * (white - low);
      return low * 1.6f;
    }
  }
  return 0.0f;
}

}  // namespace

bool MusicRecipe::NoteFrequency(const std::string& word, float& hertz) {
  if (word.size() < 2 || word.size() > 3) return false;
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = word[0];
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitones[letter - 'A'];
  size_t at = 1;
  if (word[at] == '#') {
    ++semitone;
    ++at;
  } else if (word[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at + 1 != word.size() || word[at] < '0' || word[at] > '8') return false;
  const int octave = word[at] - '0';
  // Semitones from A4, which is 440 Hz. C4 gives 0 + 0 - 9 = -9, about 261.6 Hz; Bb2 gives -24 +
  // 10 - 9 = -23, about 116.5 Hz. Cb4 has semitone -1 and so lands on B3 without special handling.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  hertz = 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
  return true;
}

std::optional<MusicRecipe> MusicRecipe::Parse(const std::string& text, std::string& error) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "is not a JSON object";
    return std::nullopt;
  }
  MusicRecipe r;
  if (!Number(j, "tempo", r.tempo, 30, 300, error) || !Number(j, "beats", r.beats, 1, 256, error) ||
      !Number(j, "gain", r.gain, 0, 2, error)) {
    return std::nullopt;
  }
  // The ranges alone do not bound the loop enough: 256 beats at tempo 30 would last 512 s.
  if (r.Length() > kMaxLength) {
    error = "beats: the loop would last longer than 60 s";
    return std::nullopt;
  }
  const auto voices = j.find("voices");
  if (voices == j.end() || !voices->is_array() || voices->empty() || voices->size() > kMaxVoices) {
    error = "voices: needs a list of 1 to 8 voices";
    return std::nullopt;
  }
  for (size_t i = 0; i < voices->size(); ++i) {
    const nlohmann::json& v = (*voices)[i];
    const std::string where = "voices: item " + std::to_string(i) + ": ";
    if (!v.is_object()) {
      error = where + "needs an object";
      return std::nullopt;
    }
    Voice voice;
    const std::string wave = v.value("wave", std::string("triangle"));
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
    bool known = false;
    for (const auto& [name, kind] : kWaves) {
      if (wave == name) {
        voice.wave = kind;
        known = true;
      }
    }
    std::string numberError;
    if (!known) {
      error = where + "wave: needs one of sine, square, triangle, saw, noise";
      return std::nullopt;
    }
    if (!Number(v, "step", voice.step, 0.0625f, 16, numberError) || !Number(v, "gain", voice.gain, 0, 2, numberError) ||
        !Number(v, "attack", voice.attack, 0, 2, numberError) ||
        !Number(v, "release", voice.release, 0, 4, numberError) ||
        !Number(v, "decay", voice.decay, 0, 100, numberError) ||
        !Number(v, "frequency", voice.frequency, 20, 20000, numberError) ||
        !Number(v, "length", voice.length, 0.005f, 4, numberError)) {
      error = where + numberError;
      return std::nullopt;
    }
    const auto notes = v.find("notes");
    if (notes == v.end() || !notes->is_string()) {
      error = where + "notes: needs the notes as words, one a step";
      return std::nullopt;
    }
    std::istringstream words(notes->get<std::string>());
    for (std::string word; words >> word;) {
      float hertz = 0.0f;
      // The frequency is worked out here only to check the word; Synthesize does it again from the
      // stored text. "-" holds the note before it, "." is a rest and "x" is a hit at the voice's
      // own frequency and length.
      if (word != "-" && word != "." && word != "x" && !NoteFrequency(word, hertz)) {
        error = where + "notes: '" + word + "' is not a note (C4, F#3, Bb2), -, . or x";
        return std::nullopt;
      }
      voice.notes.push_back(word);
    }
    // Synthesize takes the step modulo the number of notes, so the list must not be empty.
    if (voice.notes.empty() || voice.notes.size() > 1024) {
      error = where + "notes: needs 1 to 1024 words";
      return std::nullopt;
    }
    r.voices.push_back(std::move(voice));
  }
  return r;
}

SoundClip MusicRecipe::Synthesize() const {
  SoundClip clip;
  clip.sampleRate = sampleRate;
  const size_t total = static_cast<size_t>(std::lround(Length() * static_cast<float>(sampleRate)));
  // At least one sample, since notes are written modulo the buffer's size.
  clip.samples.assign(std::max<size_t>(total, 1), 0.0f);
  const float beat = 60.0f / tempo;
  // A fixed seed makes the same recipe give the same noise on each run. The state runs on through
  // all voices, so successive hits differ.
  std::uint32_t noise = 12345u;
  for (const Voice& voice : voices) {
    const float stepSeconds = voice.step * beat;
    // The small addition keeps a quotient such as 39.99999 from losing its last step. A voice
    // whose step is longer than the loop still gets one.
    const int steps = std::max(1, static_cast<int>(std::floor(beats / voice.step + 1e-4f)));
    for (int s = 0; s < steps; ++s) {
      const std::string& word = voice.notes[static_cast<size_t>(s) % voice.notes.size()];
      if (word == "-" || word == ".") continue;
      float hertz = voice.frequency;
      float length = voice.length;
      if (word != "x") {
        NoteFrequency(word, hertz);
        // Counts the "-" words that follow, going round the pattern but not past the last step.
        // "C4 - - ." with steps of 0.5 s sounds for 1.5 s before its release.
        int held = 1;
        while (held < steps - s && voice.notes[static_cast<size_t>(s + held) % voice.notes.size()] == "-") ++held;
        length = static_cast<float>(held) * stepSeconds;
      }
      const float sounding = length + voice.release;
      const size_t start = static_cast<size_t>(std::lround(static_cast<float>(s) * stepSeconds * sampleRate));
      const size_t count = static_cast<size_t>(sounding * static_cast<float>(sampleRate));
      float low = 0.0f;
      for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        // Attack rises linearly, release falls linearly after `length`, and decay runs from the
        // note's start. With attack 0.1, length 0.5, release 0.2 and no decay, the envelope is 0.5
        // at 0.05 s and again at 0.6 s.
        float envelope = voice.attack > 0.0f ? std::min(1.0f, t / voice.attack) : 1.0f;
        if (t > length) envelope *= std::max(0.0f, 1.0f - (t - length) / std::max(voice.release, 1e-4f));
        envelope *= std::exp(-voice.decay * t);
        // `hertz` serves twice: as the pitch of the tonal waves and as the noise's cutoff.
        const float value = Sample(voice.wave, hertz * t, noise, low, hertz, sampleRate);
        // Past the loop's end the note sounds on at its start: the loop has no seam.
        clip.samples[(start + i) % clip.samples.size()] += value * envelope * voice.gain;
      }
    }
  }
  float peak = 0.0f;
  for (float v : clip.samples) peak = std::max(peak, std::abs(v));
  // Only a mix that peaks above 1 is brought down first; a quiet one is not raised. With gain 0.8,
  // a peak of 2.5 gives scale 0.32 and ends at 0.8, while a peak of 0.5 ends at 0.4.
  const float scale = peak > 1.0f ? gain / peak : gain;
  for (float& v : clip.samples) v *= scale;
  return clip;
}

}  // namespace engine
