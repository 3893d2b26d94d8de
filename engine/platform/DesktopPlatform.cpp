/*
 * Fills the engine's Platform with desktop services, in an order that decides what stays in place
 * after a failure. The profile name is checked before anything changes; haptics, HTTP and the
 * device identifier need no folder and go in next. The lock is taken before the store is opened,
 * and the two are handed over only once both exist.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/core/Engine.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProfileLock.h"
#include "engine/platform/SqliteSettingsStore.h"

namespace engine {

bool InstallDesktopPlatform(Engine& engine, const std::string& dataFolder, const std::string& profile,
                            std::string* error) {
  auto fail = [&](const std::string& why) {
    Log::Error("platform: " + why);
    if (error) *error = why;
    return false;
  };
  if (!IsValidProfileName(profile)) {
    return fail("invalid profile name '" + profile + "' (use 1 to 64 letters, digits, '-' or '_')");
  }
  Platform& platform = engine.GetSystem<Platform>();
  platform.SetHaptics(std::make_unique<DesktopHaptics>());
  platform.SetHttp(std::make_unique<CurlHttpClient>());
  platform.SetDeviceId(MakeDeviceId(ReadMachineIdentity(), profile));
  if (dataFolder.empty())
    return fail("no data folder (give --data DIR or set SWINGRUN_DATA); settings will not be kept");
  std::string why;
  auto lock = ProfileLock::Acquire(dataFolder, profile, &why);
  if (!lock) return fail(why);
  // Acquire has already created the folder. If opening fails, the local lock is destroyed on
  // return and the profile is free again.
  auto store = SqliteSettingsStore::Open(ProfileStorePath(dataFolder, profile), &why);
  if (!store) return fail(why + "; settings will not be kept");
  platform.HoldProfileLock(std::move(lock));
  platform.SetStore(std::move(store));
  return true;
}

}  // namespace engine
