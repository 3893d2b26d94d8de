/*
 * Passes on a store operation's result and starts a browser sync only when it succeeded.
 */
#include "web/src/SyncedSettingsStore.h"

#include "web/src/BrowserStorage.h"

namespace web {

bool SyncedSettingsStore::Synced(bool taken) {
  if (taken) SyncToBrowser();
  return taken;
}

}  // namespace web
