/*
 * Hands a save request from the StoredValue setter to the save system, outside the template so
 * that StoredValue.h need not include SaveLoadSystem.h.
 */
#include "game/save/StoredValue.h"

#include "engine/core/Log.h"
#include "game/save/SaveLoadSystem.h"

namespace stored_value_detail {

void RequestSave() {
  if (SaveLoadSystem* system = SaveLoadSystem::Instance()) {
    system->Save();
    return;
  }
  engine::Log::Warning("a stored value changed while there is no save system; the change is not written");
}

}  // namespace stored_value_detail
