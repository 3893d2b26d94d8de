#pragma once

#include <string>

namespace engine {

class Engine;

// Installs the desktop services into the engine's Platform: the SQLite settings store of `profile`
// in `dataFolder` (see ResolveDataFolder), the curl HTTP client, the logging haptics and the device
// identifier of this machine and profile.
//
// False, with an error logged, when the profile name is invalid (nothing is installed then) or when
// the store cannot be opened (the other services are installed and the in-memory store stays, so the
// game still runs, but its settings are not kept).
bool InstallDesktopPlatform(Engine& engine, const std::string& dataFolder, const std::string& profile = "default");

}  // namespace engine
