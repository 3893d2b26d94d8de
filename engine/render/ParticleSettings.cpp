/*
 * Draws random start values, evaluates the over-lifetime keys and lists the content fields with
 * their accepted limits. Code can write the settings directly, past those limits, so sampling and
 * evaluation guard against non-finite numbers themselves. Both Evaluate methods find their place
 * with KeysAround and differ only in what they blend and in the neutral value they return without
 * keys.
 */
#include "engine/render/ParticleSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/content/RecordFields.h"
#include "engine/render/ParticleFieldCodecs.h"

namespace engine {

namespace {

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Where `life` falls among the keys: the key at or after it (`hi`) and the fraction from the one before.
template <class Keys>
bool KeysAround(const Keys& keys, float life, size_t& hi, float& t) {
  if (keys.empty()) return false;
  // A non-finite life counts as the end of life. It is replaced before the clamp because NaN fails
  // every comparison and would pass through.
  life = std::clamp(Finite(life, 1.0f), 0.0f, 1.0f);
  hi = 0;
  while (hi < keys.size() && keys[hi].time < life) ++hi;
  // hi is 0 when life is at or before the first key, and keys.size() when it is past the last; in
  // both cases one key alone decides.
  if (hi == 0 || hi == keys.size()) {
    hi = std::min(hi, keys.size() - 1);
    // Callers must test for the negative t first: hi may be 0 here, and keys[hi - 1] would then be
    // out of bounds.
    t = -1.0f;  // held at one key
    return true;
  }
  const float span = keys[hi].time - keys[hi - 1].time;
  // With keys at 0.2 and 0.6, a life of 0.3 gives 0.1 / 0.4 = 0.25. A span not above zero, as with
  // a NaN time, takes the later key whole.
  t = span > 0.0f ? (life - keys[hi - 1].time) / span : 1.0f;
  return true;
}

}  // namespace

float ParticleRange::Sample(Random& random) const {
  // Reversed ends are put in order, so {5, 2} draws from 2 to 5. An infinite upper end falls back
  // to the lower one, so {1, infinity} always gives 1.
  const float lo = Finite(std::min(min, max), 0.0f);
  const float hi = Finite(std::max(min, max), lo);
  // A constant uses up no random number, so turning one into a range shifts the draws that follow
  // it.
  return lo == hi ? lo : random.Range(lo, hi);
}

Color ParticleColorGradient::Evaluate(float life) const {
  size_t hi = 0;
  float t = 0.0f;
  // White is neutral, since the result is multiplied into the start colour.
  if (!KeysAround(keys, life, hi, t)) return Color::White();
  if (t < 0.0f) return keys[hi].color;
  return Color::Lerp(keys[hi - 1].color, keys[hi].color, t);
}

float ParticleSizeCurve::Evaluate(float life) const {
  size_t hi = 0;
  float t = 0.0f;
  if (!KeysAround(keys, life, hi, t)) return 1.0f;
  if (t < 0.0f) return keys[hi].size;
  return keys[hi - 1].size + (keys[hi].size - keys[hi - 1].size) * t;
}

const RecordFields<ParticleMainSettings>& ParticleMainSettings::ContentFields() {
  using M = ParticleMainSettings;
  // Built on the first call and shared by later ones. The lower limit on duration keeps the
  // emission cycle above zero, and a negative startSpeed sends particles backwards along their
  // direction.
  static const auto fields = RecordFields<M>()
                                 .Field("duration", &M::duration, FieldRange{0.01, 3600})
                                 .Field("looping", &M::looping)
                                 .Field("startLifetime", &M::startLifetime, FieldRange{0, 600})
                                 .Field("startSpeed", &M::startSpeed, FieldRange{-10000, 10000})
                                 .Field("startSize", &M::startSize, FieldRange{0, 1000})
                                 .Field("startColor", &M::startColor)
                                 .Field("startColorPalette", &M::startColorPalette)
                                 .Field("maxParticles", &M::maxParticles, FieldRange{0, kParticleCap})
                                 .Field("gravityModifier", &M::gravityModifier, FieldRange{-1000, 1000})
                                 .Field("playOnAwake", &M::playOnAwake);
  return fields;
}

const RecordFields<ParticleBurst>& ParticleBurst::ContentFields() {
  static const auto fields =
      RecordFields<ParticleBurst>()
          .Field("time", &ParticleBurst::time, FieldRange{0, 3600})
          .Field("count", &ParticleBurst::count, FieldRange{0, ParticleMainSettings::kParticleCap});
  return fields;
}

const RecordFields<ParticleEmissionSettings>& ParticleEmissionSettings::ContentFields() {
  static const auto fields = RecordFields<ParticleEmissionSettings>()
                                 .Field("rateOverTime", &ParticleEmissionSettings::rateOverTime, FieldRange{0, 100000})
                                 .Field("bursts", &ParticleEmissionSettings::bursts);
  return fields;
}

const RecordFields<ParticleShapeSettings>& ParticleShapeSettings::ContentFields() {
  // The angle is measured from the axis, so 180 degrees covers every direction.
  static const auto fields = RecordFields<ParticleShapeSettings>()
                                 .Field("angle", &ParticleShapeSettings::angle, FieldRange{0, 180})
                                 .Field("radius", &ParticleShapeSettings::radius, FieldRange{0, 1000});
  return fields;
}

}  // namespace engine
