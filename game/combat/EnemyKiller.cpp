#include "game/combat/EnemyKiller.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/LayersUtility.h"

// A hit on a ragdoll part (the chest hangs below the enemy's root) counts as a hit on the enemy.

void EnemyKiller::Start() {
  const int enemy = LayersUtility::Enemy();
  _triggerMask = enemy >= 0 ? (1u << enemy) : 0u;
}

void EnemyKiller::OnCollisionStay(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !LayersUtility::IsLayerInMask(other->Layer(), _triggerMask)) return;
  if (EnemyBrain* brain = other->GetComponentInParent<EnemyBrain>()) brain->Death(engine::Vec3(1.0f, 0.0f, 0.0f));
}

void EnemyKiller::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<EnemyKiller>("EnemyKiller"));
}
