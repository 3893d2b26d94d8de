#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ComponentRegistry;
struct Collision;
}  // namespace engine

// On the hero's weapon: a strike on a body of the "Enemy" layer kills that enemy and leaves a pooled
// hit effect at the point of contact for 2 seconds, also when the enemy was already dead. The strike
// sounds as the level's weapon does ("hit" for a stick, "hit_hammer", "cut" for the swords,
// "hit_soft"), louder the harder it lands.
class StickChecker : public engine::Component {
 public:
  static constexpr float kHitEffectLifetime = 2.0f;

  static void RegisterType(engine::ComponentRegistry& registry);

  std::uint32_t EnemyMask() const { return _enemyMask; }

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  const char* TypeName() const override { return "StickChecker"; }

 private:
  void SpawnHitEffect(const engine::Vec3& point);
  static const char* HitSound();

  std::uint32_t _enemyMask = 0;
};
