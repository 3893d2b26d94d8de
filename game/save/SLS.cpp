/*
 * Static calls that look up the save system anew each time, so no pointer to it is held between
 * calls.
 */
#include "game/save/SLS.h"

#include "engine/core/Log.h"
#include "game/save/SaveLoadSystem.h"

SaveLoadData* SLS::Data() {
  SaveLoadSystem* system = SaveLoadSystem::Instance();
  return system ? system->Data() : nullptr;
}

void SLS::Save() {
  if (SaveLoadSystem* system = SaveLoadSystem::Instance()) {
    system->SaveData();
    return;
  }
  engine::Log::Warning("cannot save: there is no save system");
}
