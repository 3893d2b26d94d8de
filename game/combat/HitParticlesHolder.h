#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Template.h"
#include "game/hero/Weapons.h"

namespace engine {
class ComponentRegistry;
}

// Keeps one hit-effect template per weapon kind, indexed by the `Weapons` value itself.
class HitParticlesHolder : public engine::Component {
 public:
  // Content: 0 SimpleStick, 1 Thor_Hammer, 2 Sword, 3 Dildo, 4 Sword_Simple.
  std::vector<engine::TemplatePtr> HitParticles;

  // The first live holder, or nullptr.
  static HitParticlesHolder* Instance() { return _instance.Get(); }

  // The effect of a weapon kind, or nullptr when the list has no entry for it.
  const engine::Template* ParticlesFor(Weapons weapon) const;

  static void RegisterType(engine::ComponentRegistry& registry);

  void Awake() override;
  const char* TypeName() const override { return "HitParticlesHolder"; }

 private:
  static inline engine::InstanceSlot<HitParticlesHolder> _instance;
};
