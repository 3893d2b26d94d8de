/*
 * Turns a weapon's collision into a sound, the enemy's death and a pooled effect, in that order.
 * Start prepares the layer mask that the collision handler filters by. The sound and the effect
 * both follow the current level's weapon.
 */
#include "game/combat/StickChecker.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/render/EffectPool.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/HitParticlesHolder.h"
#include "game/combat/LayersUtility.h"

// A hit on a ragdoll part (the chest hangs below the enemy's root) counts as a hit on the enemy.
#include "game/flow/LevelController.h"

void StickChecker::Start() {
  const int enemy = LayersUtility::Enemy();
  // Shifting by a negative index is undefined, so a missing layer gives an empty mask; index 8
  // would give 256.
  _enemyMask = enemy >= 0 ? (1u << enemy) : 0u;
}

void StickChecker::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !LayersUtility::IsLayerInMask(other->Layer(), _enemyMask)) return;
  if (collision.contacts.empty()) return;
  // One contact stands for the whole strike, and it is copied, so the point used after Death is
  // the one from the impact.
  const engine::ContactPoint contact = collision.contacts[0];
  EnemyBrain* brain = other->GetComponentInParent<EnemyBrain>();
  if (!brain) return;
  engine().GetSystem<engine::AudioSystem>().Play(HitSound(), glm::length(collision.relativeVelocity));
  brain->Death(contact.normal);
  SpawnHitEffect(contact.point);
}

const char* StickChecker::HitSound() {
  const LevelController* level = LevelController::Instance();
  // With no level the stick is assumed, so the strike still sounds as "hit".
  switch (level ? level->Weapon() : Weapons::SimpleStick) {
    case Weapons::Thor_Hammer:
      return "hit_hammer";
    case Weapons::Sword:
    case Weapons::Sword_Simple:
      return "cut";
    case Weapons::Dildo:
      return "hit_soft";
    case Weapons::SimpleStick:
      break;
  }
  return "hit";
}

void StickChecker::SpawnHitEffect(const engine::Vec3& point) {
  HitParticlesHolder* holder = HitParticlesHolder::Instance();
  LevelController* level = LevelController::Instance();
  // Unlike the sound, the effect has no fallback: without a holder or a level it is skipped, after
  // the death has already been dealt.
  if (!holder || !level) return;
  const engine::Template* effect = holder->ParticlesFor(level->Weapon());
  if (!effect) return;
  auto& pool = engine().GetSystem<engine::EffectPool>();
  engine::GameObject& instance = pool.Spawn(*effect, point);
  pool.Despawn(instance, kHitEffectLifetime);
}

void StickChecker::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<StickChecker>("StickChecker"));
}
