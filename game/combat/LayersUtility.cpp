/*
 * Resolves layer names to ids through one shared Lookup(), to which each accessor passes its own
 * static cache by reference.
 */
#include "game/combat/LayersUtility.h"

#include "engine/core/Engine.h"

int LayersUtility::Lookup(int& cache, const char* name) {
  // While no engine runs the cache stays at -1, so an early call does not spoil later ones.
  if (cache == -1) {
    engine::Engine* e = engine::Engine::Current();
    cache = e ? e->Layers().NameToLayer(name) : -1;
  }
  return cache;
}

int LayersUtility::Default() { return Lookup(_default, NAME_Default); }
int LayersUtility::TransparentFX() { return Lookup(_transparentFX, NAME_TransparentFX); }
int LayersUtility::IgnoreRaycast() { return Lookup(_ignoreRaycast, NAME_IgnoreRaycast); }
int LayersUtility::Water() { return Lookup(_water, NAME_Water); }
int LayersUtility::UI() { return Lookup(_ui, NAME_UI); }
int LayersUtility::Player() { return Lookup(_player, NAME_Player); }
int LayersUtility::Enemy() { return Lookup(_enemy, NAME_Enemy); }
int LayersUtility::PlayerWeapon() { return Lookup(_playerWeapon, NAME_PlayerWeapon); }
int LayersUtility::EnemyWeapon() { return Lookup(_enemyWeapon, NAME_EnemyWeapon); }
int LayersUtility::DestroyedPart() { return Lookup(_destroyedPart, NAME_DestroyedPart); }

bool LayersUtility::IsLayerInMask(int layer, std::uint32_t mask) {
  // A shift by a negative or too large amount is undefined; such a layer is in no mask.
  if (layer < 0 || layer >= 32) return false;
  // Setting a bit that is already there changes nothing: mask 5 stays 5 with layer 2, but becomes
  // 7 with layer 1.
  return mask == (mask | (1u << layer));
}
