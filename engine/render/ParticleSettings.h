#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"

namespace engine {

// A setting that is either a constant or a random value between two constants, drawn per particle.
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
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  ParticleRange startLifetime = ParticleRange::Constant(5.0f);
  ParticleRange startSpeed = ParticleRange::Constant(5.0f);
  ParticleRange startSize = ParticleRange::Constant(1.0f);
  Color startColor = Color::White();
  int maxParticles = 1000;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  bool playOnAwake = true;       // plays whenever the object becomes active
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 0;
};

struct ParticleEmissionSettings {
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

// Where particles start and which way they fly: from a sphere of `radius` around the node, inside a
// cone of half-angle `angle` degrees about the node's forward axis.
struct ParticleShapeSettings {
  float angle = 25.0f;
  float radius = 0.0f;
};

}  // namespace engine
