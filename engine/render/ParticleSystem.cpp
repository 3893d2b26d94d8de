/*
 * Emits, moves and ages the particles of one effect. Update passes the frame time to Simulate,
 * which first ages and moves the live particles and only then emits by rate and by bursts, so
 * newborns stay where they start until the next step. Emit enforces the particle cap and EmitOne
 * draws the start values. Births and movement only mark the looks as stale; Particles() works out
 * sizes and colours for the whole list when it is next read.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/ComponentType.h"
#include "engine/content/RecordFields.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleFieldCodecs.h"

namespace engine {

namespace {

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

int MaxParticles(const ParticleMainSettings& m) {
  // A negative maximum becomes 0 here; Play casts the result to size_t, where it would turn huge.
  return std::clamp(m.maxParticles, 0, ParticleMainSettings::kParticleCap);
}

}  // namespace

void ParticleSystem::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<ParticleSystem>("ParticleSystem")
                   .Field("main", &ParticleSystem::main_)
                   .Field("emission", &ParticleSystem::emission_)
                   .Field("shape", &ParticleSystem::shape_)
                   .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime_)
                   .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime_));
}

void ParticleSystem::Play() {
  const size_t cap = static_cast<size_t>(MaxParticles(main_));
  // Reserving up front lets EmitOne append without reallocating while the cap is unchanged.
  if (particles_.capacity() < cap) particles_.reserve(cap);
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  emitting_ = true;
  for (const ParticleBurst& b : emission_.bursts) {
    // Bursts at time 0 must fire here: Simulate looks for times strictly after the previous time,
    // which starts at 0.
    if (b.time <= 0.0f) Emit(b.count);
  }
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const int cap = MaxParticles(main_);
  // Once the cap is reached the rest of the count is dropped, not kept for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < cap; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Random& random = engine().GetRandom();
  const Transform& node = transform();
  const float angle = glm::radians(std::clamp(Finite(shape_.angle, 0.0f), 0.0f, 180.0f));
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
  // instead of crowding them at the axis. At 60 degrees a draw of 0.5 gives 1 - 0.5 * 0.5 = 0.75,
  // about 41 degrees.
  const float cosTheta = 1.0f - random.Value() * (1.0f - std::cos(angle));
  // Rounding could push the difference just below zero, and the square root would then be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = 2.0f * std::numbers::pi_v<float> * random.Value();
  const Vec3 dir = node.Rotation() * Vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);

  Particle p;
  p.position = node.Position();
  const float radius = std::max(0.0f, Finite(shape_.radius, 0.0f));
  // The offset lies along the flight direction, so with a positive speed the particle moves
  // straight out from the node.
  if (radius > 0.0f) p.position += dir * (radius * random.Value());
  p.velocity = dir * main_.startSpeed.Sample(random);
  p.lifetime = std::max(0.0f, main_.startLifetime.Sample(random));
  p.startSize = main_.startSize.Sample(random);
  const auto& palette = main_.startColorPalette;
  // The index must stay below palette.size(), so this relies on the integer Range leaving out its
  // upper end.
  p.startColor = palette.empty() ? main_.startColor
                                 : palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
  particles_.push_back(p);
  looksStale_ = true;
}

const std::vector<Particle>& ParticleSystem::Particles() const {
  if (looksStale_) {
    for (Particle& p : particles_) Age(p);
    looksStale_ = false;
  }
  return particles_;
}

void ParticleSystem::Age(Particle& p) const {
  // Age 2 of a lifetime of 8 gives 0.25. A zero lifetime counts as ended, which avoids dividing by
  // zero.
  const float life = p.lifetime > 0.0f ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
  p.size = p.startSize * sizeOverLifetime_.Evaluate(life);
  const Color tint = colorOverLifetime_.Evaluate(life);
  p.color = Color(p.startColor.r * tint.r, p.startColor.g * tint.g, p.startColor.b * tint.b, p.startColor.a * tint.a);
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt <= 0.0f) return;
  // Age and move the live ones; the dead leave by swapping with the last (draw order is free).
  const Vec3 gravity(0.0f, -9.81f * Finite(main_.gravityModifier, 0.0f), 0.0f);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put, because the particle moved into this slot has not had its step yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position, so gravity already acts on this step's movement.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  looksStale_ = true;
  if (!emitting_) return;

  // The floor keeps fmod below from dividing by zero.
  const float duration = std::max(1e-3f, Finite(main_.duration, 1.0f));
  const float before = time_;
  time_ += dt;
  // Fractions carry over between frames: at 10 per second and 0.016 s each frame adds 0.16, so the
  // seventh reaches 1.12, emits one particle and keeps 0.12.
  rateCarry_ += std::max(0.0f, Finite(emission_.rateOverTime, 0.0f)) * dt;
  const int byRate = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(byRate);
  Emit(byRate);
  for (const ParticleBurst& b : emission_.bursts) {
    // The window leaves out its start and includes its end, so a burst on a frame boundary fires
    // once, not in both frames.
    if (b.time > before && b.time <= time_ && b.time <= duration) Emit(b.count);
  }
  if (time_ >= duration) {
    if (main_.looping) {
      // With a duration of 5, a step from 4.9 to 5.2 wraps to 0.2. A burst at 0.1 must fire now,
      // as the next window opens at 0.2.
      time_ = std::fmod(time_, duration);
      for (const ParticleBurst& b : emission_.bursts) {
        if (b.time <= time_) Emit(b.count);  // the new cycle's bursts already due
      }
    } else {
      time_ = duration;
      emitting_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Update() { Simulate(engine().Time().frameDeltaTime); }

}  // namespace engine
