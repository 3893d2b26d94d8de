#include "game/combat/EnemyWall.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/LayersUtility.h"

void EnemyWall::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !LayersUtility::IsLayerInMask(other->Layer(), _triggerMask)) return;
  if (EnemyBrain* brain = other->GetComponent<EnemyBrain>()) brain->MovingAvialable = false;
}

void EnemyWall::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<EnemyWall>("EnemyWall").LayerMask("_triggerMask", &EnemyWall::_triggerMask));
}
