#include "web/src/SyncedSettingsStore.h"

#include "web/src/BrowserStorage.h"

namespace web {

bool SyncedSettingsStore::Save() {
  const bool saved = ForwardingSettingsStore::Save();
  if (saved) SyncToBrowser();
  return saved;
}

bool SyncedSettingsStore::DeleteAll() {
  const bool deleted = ForwardingSettingsStore::DeleteAll();
  if (deleted) SyncToBrowser();
  return deleted;
}

}  // namespace web
