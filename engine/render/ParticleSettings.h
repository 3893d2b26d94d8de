#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"

namespace engine {

template <class R>
class RecordFields;

// A setting that is either a constant or a random value between two constants, drawn per particle.
// Content writes a number for a constant and [min, max] for a random value.
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;

  static ParticleRange Constant(float v) { return {v, v}; }
  static ParticleRange Between(float a, float b) { return a <= b ? ParticleRange{a, b} : ParticleRange{b, a}; }
  bool IsConstant() const { return min == max; }
  // A value in [min, max] (min alone for a constant; the order is fixed up if max < min).
  float Sample(Random& random) const;
};

// The main settings of an effect. Writing any of them allocates nothing; a larger `maxParticles` takes
// effect at the next Play.
struct ParticleMainSettings {
  static constexpr int kParticleCap = 100000;  // the most `maxParticles` may be: a typo must not reserve gigabytes

  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  ParticleRange startLifetime = ParticleRange::Constant(5.0f);
  ParticleRange startSpeed = ParticleRange::Constant(5.0f);
  ParticleRange startSize = ParticleRange::Constant(1.0f);
  Color startColor = Color::White();
  // When not empty, each particle's start colour is one of these, drawn at random (confetti), in
  // place of `startColor`.
  std::vector<Color> startColorPalette;
  int maxParticles = 1000;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  bool playOnAwake = true;       // plays whenever the object becomes active

  static const RecordFields<ParticleMainSettings>& ContentFields();
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;

  static const RecordFields<ParticleBurst>& ContentFields();
};

struct ParticleEmissionSettings {
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;

  static const RecordFields<ParticleEmissionSettings>& ContentFields();
};

// Where particles start and which way they fly: from a sphere of `radius` around the node, inside a
// cone of half-angle `angle` degrees about the node's forward axis.
struct ParticleShapeSettings {
  float angle = 25.0f;
  float radius = 0.0f;

  static const RecordFields<ParticleShapeSettings>& ContentFields();
};

// A colour through a particle's life: keys at fractions of the life (0 at birth, 1 at the end, in
// order), linear between them and held before the first and after the last. It multiplies the start
// colour; with no keys the start colour stays.
struct ParticleColorGradient {
  static constexpr int kMaxKeys = 8;
  struct Key {
    float time = 0.0f;
    Color color = Color::White();
  };
  std::vector<Key> keys;

  Color Evaluate(float life) const;
};

// A size factor through a particle's life, keyed as a colour gradient is. It multiplies the start
// size; with no keys the start size stays.
struct ParticleSizeCurve {
  static constexpr int kMaxKeys = 8;
  struct Key {
    float time = 0.0f;
    float size = 1.0f;
  };
  std::vector<Key> keys;

  float Evaluate(float life) const;
};

}  // namespace engine
