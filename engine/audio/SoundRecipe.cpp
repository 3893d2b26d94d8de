/*
 * Turns a JSON description of a sound into samples in two separate stages. Parse checks each
 * member against its range and stops at the first refusal, each level putting its place in front
 * of the message from below. Synthesize then renders the tones one after another into a shared
 * buffer, adding them where they overlap, and finally scales the whole buffer if its peak is too
 * high. It needs only the recipe's fields, so recipes built in code can be rendered as well.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The shortest text that reads back as the same float: "20", "0.001".
std::string Text(float v) {
  char buffer[32];
  // to_chars writes no terminating zero, so the returned end marks where the text stops.
  const auto end = std::to_chars(buffer, buffer + sizeof(buffer), v).ptr;
  return std::string(buffer, end);
}

// Reads the members of one JSON object, refusing what it does not know.
class Reader {
 public:
  // Both arguments are held by reference and must outlive the reader; failures go straight into
  // the caller's error.
  Reader(const nlohmann::json& object, std::string& error) : object_(object), error_(error) {}

  // Without this check a misspelt member would count as absent and quietly leave its default in
  // place.
  bool Known(std::initializer_list<std::string_view> names) {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      bool known = false;
      std::string list;
      for (std::string_view n : names) {
        known = known || it.key() == n;
        list += (list.empty() ? "" : ", ") + std::string(n);
      }
      if (!known) return Fail("unknown member '" + it.key() + "'; known are " + list);
    }
    return true;
  }

  // An absent member is no error: `out` keeps the default it came with, and it is written only
  // after the checks pass.
  bool Number(const char* name, float& out, float min, float max) {
    const auto it = object_.find(name);
    if (it == object_.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
      return Fail(std::string(name) + ": needs a number from " + Text(min) + " to " + Text(max));
    }
    out = it->get<float>();
    return true;
  }

  bool Whole(const char* name, int& out, int min, int max) {
    const auto it = object_.find(name);
    if (it == object_.end()) return true;
    // A number written as 3.0 is refused here, since the JSON library holds it as a float. The
    // range is checked in the wider type before narrowing to int.
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
      return Fail(std::string(name) + ": needs a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max));
    }
    out = it->get<int>();
    return true;
  }

  // A pair [a, b] of numbers within [min, max].
  bool Pair(const char* name, float& a, float& b, float min, float max) {
    const auto it = object_.find(name);
    if (it == object_.end()) return true;
    if (!it->is_array() || it->size() != 2) return Fail(std::string(name) + ": needs two numbers, [from, to]");
    for (size_t i = 0; i < 2; ++i) {
      const auto& v = (*it)[i];
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
        return Fail(std::string(name) + ": needs two numbers from " + Text(min) + " to " + Text(max));
      }
    }
    // Written only once both elements have passed, so a refused pair changes neither value.
    a = (*it)[0].get<float>();
    b = (*it)[1].get<float>();
    return true;
  }

  // The result is false in every case, so a check can report and return in one statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

 private:
  const nlohmann::json& object_;
  std::string& error_;
};

bool ReadWave(const nlohmann::json& tone, SoundRecipe::Wave& wave, std::string& error) {
  const auto it = tone.find("wave");
  if (it == tone.end()) return true;
  static const std::pair<const char*, SoundRecipe::Wave> kWaves[] = {
      {"sine", SoundRecipe::Wave::Sine},         {"square", SoundRecipe::Wave::Square},
      {"triangle", SoundRecipe::Wave::Triangle}, {"saw", SoundRecipe::Wave::Saw},
      {"noise", SoundRecipe::Wave::Noise},
  };
  // A value that is not a string skips the search and gets the same message as an unknown name.
  if (it->is_string()) {
    for (const auto& [name, value] : kWaves) {
      if (it->get_ref<const std::string&>() == name) {
        wave = value;
        return true;
      }
    }
  }
  error = "wave: needs one of sine, square, triangle, saw, noise";
  return false;
}

bool ReadTone(const nlohmann::json& json, SoundRecipe::Tone& tone, std::string& error) {
  if (!json.is_object()) {
    error = "needs an object";
    return false;
  }
  Reader r(json, error);
  if (!r.Known(
          {"wave", "start", "duration", "frequency", "frequencyEnd", "attack", "release", "decay", "gain", "seed"})) {
    return false;
  }
  if (!ReadWave(json, tone.wave, error)) return false;
  int seed = 1;
  // The default end frequency is 440, so a tone that sets only 880 would glide down an octave;
  // remembering whether the end was given lets it hold its pitch instead.
  const bool hasEnd = json.contains("frequencyEnd");
  if (!r.Number("start", tone.start, 0.0f, SoundRecipe::kMaxLength) ||
      !r.Number("duration", tone.duration, 0.001f, SoundRecipe::kMaxLength) ||
      !r.Number("frequency", tone.frequency, 20.0f, 20000.0f) ||
      !r.Number("frequencyEnd", tone.frequencyEnd, 20.0f, 20000.0f) || !r.Number("attack", tone.attack, 0.0f, 5.0f) ||
      !r.Number("release", tone.release, 0.0f, 5.0f) || !r.Number("decay", tone.decay, 0.0f, 200.0f) ||
      !r.Number("gain", tone.gain, 0.0f, 4.0f) || !r.Whole("seed", seed, 1, 1 << 30)) {
    return false;
  }
  if (!hasEnd) tone.frequencyEnd = tone.frequency;
  tone.seed = static_cast<std::uint32_t>(seed);
  // The slack absorbs float rounding in the sum; Length() still caps the clip at kMaxLength.
  if (tone.start + tone.duration > SoundRecipe::kMaxLength + 1e-4f) {
    return r.Fail("start + duration: the sound may last at most " + Text(SoundRecipe::kMaxLength) + " s");
  }
  return true;
}

bool ReadIntensity(const nlohmann::json& json, SoundMix& mix, std::string& error) {
  if (!json.is_object()) {
    error = "needs an object";
    return false;
  }
  Reader r(json, error);
  // The member's presence turns the range on: an empty object means intensities 0 to 1 with gain
  // and pitch factors of 1.
  mix.hasIntensity = true;
  if (!r.Known({"from", "to", "gain", "pitch"}) || !r.Number("from", mix.intensityFrom, 0.0f, 1e6f) ||
      !r.Number("to", mix.intensityTo, 0.0f, 1e6f) || !r.Pair("gain", mix.gainFrom, mix.gainTo, 0.0f, 4.0f) ||
      !r.Pair("pitch", mix.pitchFrom, mix.pitchTo, 0.25f, 4.0f)) {
    return false;
  }
  // AudioSystem::Play divides by the difference of the two, so they must not be equal.
  if (mix.intensityTo <= mix.intensityFrom) return r.Fail("to: needs to be above from");
  return true;
}

// A small fixed-seed generator: the same recipe gives the same noise on every machine.
float NextNoise(std::uint32_t& state) {
  // A state of 0 would stay 0 through these shifts, which is why parsed seeds start at 1.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // Dividing by 2^31 maps the 32-bit state onto 0 to 2, and the subtraction centres it: a state of
  // 2^31 gives 0.
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// Phase counts cycles and must lie in [0, 1). The triangle, for example, rises from -1 at phase 0
// to 1 at 0.5 and falls back. Noise has no phase; Synthesize makes it separately.
float Oscillator(SoundRecipe::Wave wave, float phase) {
  switch (wave) {
    case SoundRecipe::Wave::Sine:
      return std::sin(2.0f * kPi * phase);
    case SoundRecipe::Wave::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case SoundRecipe::Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case SoundRecipe::Wave::Saw:
      return 2.0f * phase - 1.0f;
    case SoundRecipe::Wave::Noise:
      break;
  }
  return 0.0f;
}

}  // namespace

std::optional<SoundRecipe> SoundRecipe::Parse(const std::string& text, std::string& error) {
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  return Parse(json, error);
}

std::optional<SoundRecipe> SoundRecipe::Parse(const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "a sound file holds one object";
    return std::nullopt;
  }
  SoundRecipe recipe;
  Reader r(json, error);
  if (!r.Known({"sampleRate", "gain", "minInterval", "maxVoices", "intensity", "tones"}) ||
      !r.Whole("sampleRate", recipe.sampleRate, kMinSampleRate, kMaxSampleRate) ||
      !r.Number("gain", recipe.mix.gain, 0.0f, 4.0f) || !r.Number("minInterval", recipe.mix.minInterval, 0.0f, 5.0f) ||
      !r.Whole("maxVoices", recipe.mix.maxVoices, 1, 16)) {
    return std::nullopt;
  }
  if (const auto it = json.find("intensity"); it != json.end() && !ReadIntensity(*it, recipe.mix, error)) {
    error = "intensity: " + error;
    return std::nullopt;
  }
  const auto tones = json.find("tones");
  if (tones == json.end() || !tones->is_array() || tones->empty() || tones->size() > kMaxTones) {
    error = "tones: needs a list of 1 to " + std::to_string(kMaxTones) + " tones";
    return std::nullopt;
  }
  for (size_t i = 0; i < tones->size(); ++i) {
    Tone tone;
    if (!ReadTone((*tones)[i], tone, error)) {
      // Items count from 0, so "item 1" is the second tone.
      error = "tones: item " + std::to_string(i) + ": " + error;
      return std::nullopt;
    }
    recipe.tones.push_back(tone);
  }
  return recipe;
}

float SoundRecipe::Length() const {
  float length = 0.0f;
  // The latest end counts, not the sum: tones of 0 to 0.3 s and 0.2 to 0.6 s give 0.6 s.
  for (const Tone& t : tones) length = std::max(length, t.start + t.duration);
  return std::min(length, kMaxLength);
}

SoundClip SoundRecipe::Synthesize() const {
  SoundClip clip;
  // The field is public and may be set without Parse, so the limits are applied again.
  clip.sampleRate = std::clamp(sampleRate, kMinSampleRate, kMaxSampleRate);
  const float rate = static_cast<float>(clip.sampleRate);
  // Rounded up where the tone's count is rounded down: 0.25 s at 22050 gives 5513 samples, of
  // which the tone fills 5512 and the last stays 0.
  clip.samples.assign(static_cast<size_t>(std::ceil(Length() * rate)), 0.0f);
  for (const Tone& tone : tones) {
    const size_t first = static_cast<size_t>(tone.start * rate);
    const size_t count = static_cast<size_t>(tone.duration * rate);
    // Noise state, phase and filter start afresh for each tone, so no tone's sound depends on the
    // ones before it.
    std::uint32_t noise = tone.seed;
    float phase = 0.0f;
    float filtered = 0.0f;
    for (size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      // Progress runs from 0 towards 1; a glide from 440 to 880 passes about 622 halfway, not 660.
      const float u = t / tone.duration;
      // An exponential glide: the same musical interval per second.
      const float frequency = tone.frequency * std::pow(tone.frequencyEnd / tone.frequency, u);
      float value = 0.0f;
      if (tone.wave == Wave::Noise) {
        // One-pole low-pass at `frequency`.
        const float a = 1.0f - std::exp(-2.0f * kPi * frequency / rate);
        // Each sample moves the output by the fraction `a` towards new noise: a cut-off of 1000 at
        // 22050 samples per second makes that about a quarter.
        filtered += a * (NextNoise(noise) - filtered);
        value = filtered;
      } else {
        value = Oscillator(tone.wave, phase);
        // Phase is accumulated because the frequency changes during a glide; the wrap below keeps
        // it in the range Oscillator expects.
        phase += frequency / rate;
        phase -= std::floor(phase);
      }
      float envelope = 1.0f;
      if (tone.attack > 0.0f && t < tone.attack) envelope = t / tone.attack;
      const float left = tone.duration - t;
      // Where attack and release overlap the lower one wins: a 0.1 s tone with 0.08 s for each
      // peaks at 0.625.
      if (tone.release > 0.0f && left < tone.release) envelope = std::min(envelope, left / tone.release);
      envelope *= std::exp(-tone.decay * t);
      clip.samples[first + i] += value * envelope * tone.gain;
    }
  }
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  // Overlapping tones can add up beyond 1. Scaling every sample by one factor keeps the shape, so
  // a peak of 1.98 halves the clip; quieter clips are not raised.
  if (peak > 0.99f) {
    for (float& s : clip.samples) s *= 0.99f / peak;
  }
  return clip;
}

}  // namespace engine
