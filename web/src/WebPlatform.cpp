/*
 * Hands the engine's Platform its browser services, the settings store last, as opening it is the
 * one step whose failure is reported; after a false return the others are already set.
 */
#include "web/src/WebPlatform.h"

#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "web/src/BrowserHaptics.h"
#include "web/src/BrowserStorage.h"
#include "web/src/FetchHttpClient.h"
#include "web/src/SyncedSettingsStore.h"

namespace web {

namespace {
// Goes into both the device identifier and the store's path, so changing it affects both.
constexpr const char* kProfile = "default";
}

bool InstallWebPlatform(engine::Engine& engine, const std::string& dataFolder, std::string* error) {
  engine::Platform& platform = engine.GetSystem<engine::Platform>();
  platform.SetHaptics(std::make_unique<BrowserHaptics>());
  platform.SetHttp(std::make_unique<FetchHttpClient>());
  platform.SetDeviceId(engine::MakeDeviceId(BrowserInstallId(), kProfile));
  std::string why;
  std::shared_ptr<engine::SettingsStore> store =
      engine::SqliteSettingsStore::Open(engine::ProfileStorePath(dataFolder, kProfile), &why);
  if (!store) {
    if (error) *error = "the browser's storage cannot hold the game's settings: " + why;
    return false;
  }
  // Writes have to pass through this wrapper, which asks for the sync to IndexedDB.
  platform.SetStore(std::make_unique<SyncedSettingsStore>(std::move(store)));
  return true;
}

}  // namespace web
