#include "game/combat/HitParticlesHolder.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"

HitParticlesHolder* HitParticlesHolder::Instance() {
  HitParticlesHolder* live = _instance.Get();
  return (live && !live->IsDestroyed()) ? live : nullptr;
}

void HitParticlesHolder::Awake() {
  if (!Instance()) _instance = this;
}

const engine::Template* HitParticlesHolder::ParticlesFor(Weapons weapon) const {
  const auto index = static_cast<long long>(weapon);
  if (index < 0 || index >= static_cast<long long>(HitParticles.size())) return nullptr;
  return HitParticles[static_cast<size_t>(index)].get();
}

void HitParticlesHolder::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<HitParticlesHolder>("HitParticlesHolder")
                   .Field("HitParticles", &HitParticlesHolder::HitParticles));
}
