#include "engine/platform/DesktopPlatform.h"

#include "engine/core/Engine.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteSettingsStore.h"

namespace engine {

bool InstallDesktopPlatform(Engine& engine, const std::string& dataFolder, const std::string& profile) {
  if (!IsValidProfileName(profile)) {
    Log::Error("platform: invalid profile name '" + profile + "' (use 1 to 64 letters, digits, '-' or '_')");
    return false;
  }
  Platform& platform = engine.GetSystem<Platform>();
  platform.SetHaptics(std::make_unique<DesktopHaptics>());
  platform.SetHttp(std::make_unique<CurlHttpClient>());
  platform.SetDeviceId(MakeDeviceId(ReadMachineIdentity(), profile));
  if (dataFolder.empty()) {
    Log::Error("platform: no data folder (give --data DIR or set SWINGRUN_DATA); settings will not be kept");
    return false;
  }
  std::string error;
  auto store = SqliteSettingsStore::Open(ProfileStorePath(dataFolder, profile), &error);
  if (!store) {
    Log::Error("platform: " + error + "; settings will not be kept");
    return false;
  }
  platform.SetStore(std::move(store));
  return true;
}

}  // namespace engine
