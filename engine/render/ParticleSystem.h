#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleSettings.h"

namespace engine {

class ComponentRegistry;

// A particle effect simulated on the CPU every frame (in Update, by the frame's duration). While it
// emits it adds particles by rate and by bursts, up to `maxParticles` alive; each lives its start
// lifetime, drawn when it is born, then goes. A non-looping effect stops emitting after `duration`; it
// counts as playing until its last particle has gone. With `playOnAwake` an effect plays from the start
// each time its object becomes active, and an object going inactive clears it, so pooled effects start
// clean. A particle's colour and size start from the main settings and follow the over-lifetime
// gradient and curve as it ages; those looks are worked out when the particles are read (drawn), not
// every frame, so an effect nobody draws (headless play) costs only its motion. A steady frame
// allocates nothing.
class ParticleSystem : public Component {
 public:
  ParticleMainSettings& Main() { return main_; }
  const ParticleMainSettings& Main() const { return main_; }
  ParticleEmissionSettings& Emission() { return emission_; }
  ParticleShapeSettings& Shape() { return shape_; }
  ParticleColorGradient& ColorOverLifetime() {
    looksStale_ = true;
    return colorOverLifetime_;
  }
  ParticleSizeCurve& SizeOverLifetime() {
    looksStale_ = true;
    return sizeOverLifetime_;
  }

  // Starts a new emission cycle (already playing: restarts the cycle, keeping live particles).
  void Play();
  // Stops emitting; live particles run out their lives unless `clear` is set.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  // Emits `count` particles now, within `maxParticles`.
  void Emit(int count);
  // Seconds into the current emission cycle.
  float Time() const { return time_; }

  // The live particles, each with its size and colour as it looks now.
  const std::vector<Particle>& Particles() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Moves the effect on by `dt` seconds (Update calls it with the frame's duration).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  const char* TypeName() const override { return "ParticleSystem"; }
  static void RegisterType(ComponentRegistry& registry);

 private:
  void EmitOne();
  void Age(Particle& p) const;

  ParticleMainSettings main_;
  ParticleEmissionSettings emission_;
  ParticleShapeSettings shape_;
  ParticleColorGradient colorOverLifetime_;
  ParticleSizeCurve sizeOverLifetime_;
  mutable std::vector<Particle> particles_;
  mutable bool looksStale_ = false;  // particles moved or were born since their looks were worked out
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
  bool emitting_ = false;
};

}  // namespace engine
