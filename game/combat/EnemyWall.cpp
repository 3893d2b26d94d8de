#include "game/combat/EnemyWall.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/LayersUtility.h"

// A hit on a ragdoll part (the chest hangs below the enemy's root) counts as a hit on the enemy.

void EnemyWall::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !LayersUtility::IsLayerInMask(other->Layer(), _triggerMask)) return;
  if (EnemyBrain* brain = other->GetComponentInParent<EnemyBrain>()) brain->MovingAvialable = false;
}

void EnemyWall::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<EnemyWall>("EnemyWall").LayerMask("_triggerMask", &EnemyWall::_triggerMask));
}
