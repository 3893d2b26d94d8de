#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Reads an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// Where the player profiles live: `commandLine` (the value of --data) when given, else $SWINGRUN_DATA,
// else $XDG_DATA_HOME/swingrun when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/swingrun.
// Empty when none of them is known. Empty variables count as unset.
std::string ResolveDataFolder(std::string_view commandLine, const EnvLookup& env);
std::string ResolveDataFolder(std::string_view commandLine = {});

// A profile name becomes part of a file name, so it is kept to 1 to 64 letters, digits, '-' and '_':
// no separators, no "..", nothing that leaves the data folder.
bool IsValidProfileName(std::string_view profile);

// The settings file of a profile inside the data folder (the profile must be valid).
std::string ProfileStorePath(const std::string& dataFolder, std::string_view profile);
// The file whose lock a game holds on its profile (see ProfileLock).
std::string ProfileLockPath(const std::string& dataFolder, std::string_view profile);

}  // namespace engine
