/*
 * Finds the hit effect of a weapon by its enum value and claims the shared instance slot on
 * waking.
 */
#include "game/combat/HitParticlesHolder.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"

void HitParticlesHolder::Awake() { _instance.Claim(this); }

const engine::Template* HitParticlesHolder::ParticlesFor(Weapons weapon) const {
  const auto index = static_cast<long long>(weapon);
  // The signed index lets a negative or too large enum value be refused before it reaches the
  // vector.
  if (index < 0 || index >= static_cast<long long>(HitParticles.size())) return nullptr;
  return HitParticles[static_cast<size_t>(index)].get();
}

void HitParticlesHolder::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<HitParticlesHolder>("HitParticlesHolder")
                   .Field("HitParticles", &HitParticlesHolder::HitParticles));
}
