/*
 * Turns layer names into ids. Each accessor hands `Lookup` a cache slot and a name, and the layer
 * table is asked only while that slot holds -1.
 */
#include "game/combat/LayersUtility.h"

#include "engine/core/Engine.h"

engine::EngineLocal<LayersUtility::Cache> LayersUtility::_cache;

int LayersUtility::Lookup(int Cache::*cached, const char* name) {
  engine::Engine* e = engine::Engine::Current();
  // With no current engine there is no table or cache to read; `IsLayerInMask` answers false for
  // this -1.
  if (!e) return -1;
  // A reference into the engine's cache, so the assignment below is what stores the id.
  int& id = _cache.In(*e).*cached;
  if (id == -1) id = e->Layers().NameToLayer(name);
  return id;
}

int LayersUtility::Default() { return Lookup(&Cache::_default, NAME_Default); }
int LayersUtility::TransparentFX() { return Lookup(&Cache::_transparentFX, NAME_TransparentFX); }
int LayersUtility::IgnoreRaycast() { return Lookup(&Cache::_ignoreRaycast, NAME_IgnoreRaycast); }
int LayersUtility::Water() { return Lookup(&Cache::_water, NAME_Water); }
int LayersUtility::UI() { return Lookup(&Cache::_ui, NAME_UI); }
int LayersUtility::Player() { return Lookup(&Cache::_player, NAME_Player); }
int LayersUtility::Enemy() { return Lookup(&Cache::_enemy, NAME_Enemy); }
int LayersUtility::PlayerWeapon() { return Lookup(&Cache::_playerWeapon, NAME_PlayerWeapon); }
int LayersUtility::EnemyWeapon() { return Lookup(&Cache::_enemyWeapon, NAME_EnemyWeapon); }
int LayersUtility::DestroyedPart() { return Lookup(&Cache::_destroyedPart, NAME_DestroyedPart); }

bool LayersUtility::IsLayerInMask(int layer, std::uint32_t mask) {
  // A shift by a negative or too large amount is undefined; such a layer is in no mask.
  if (layer < 0 || layer >= 32) return false;
  // Adding a bit already present changes nothing: for mask 8, layer 3 gives 8 (true), layer 1
  // gives 10 (false).
  return mask == (mask | (1u << layer));
}
