#pragma once

#include <string>

namespace engine {

class Engine;

// Installs the desktop services into the engine's Platform: the lock on `profile` and its SQLite
// settings store in `dataFolder` (see ResolveDataFolder), the curl HTTP client, the logging haptics
// and the device identifier of this machine and profile.
//
// False, with an error logged and put in `error`, when the profile name is invalid (nothing is
// installed then), when another game holds the profile, or when the store cannot be opened (the other
// services are installed and the in-memory store stays, so the game could still run, but its settings
// would not be kept). A game that is refused its profile must not run on it.
bool InstallDesktopPlatform(Engine& engine, const std::string& dataFolder, const std::string& profile = "default",
                            std::string* error = nullptr);

}  // namespace engine
