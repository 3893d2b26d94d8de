/*
 * Passes the storage calls on to JavaScript functions linked in under C names.
 */
#include "web/src/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

extern "C" {
void swingrun_sync_data();
void swingrun_flush_data(const char* folder);
char* swingrun_install_id();
}

namespace web {

void SyncToBrowser() { swingrun_sync_data(); }

void FlushToBrowser() { swingrun_flush_data(kDataFolder); }

std::string BrowserInstallId() {
  char* id = swingrun_install_id();
  // Copied before the buffer is freed, as this side owns it; null gives an empty string.
  std::string out = id ? id : "";
  std::free(id);
  return out;
}

}  // namespace web
