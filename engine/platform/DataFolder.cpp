/*
 * Picks the folder that holds player profiles from the command line and the environment, then
 * builds file paths inside it. The first source that yields a value wins, and an empty result
 * means no folder is known. The path builders join names without checking them, so a profile has
 * to pass the validity check first.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

std::string Get(const EnvLookup& env, const char* name) {
  // Calling an empty std::function would throw, so a missing lookup reads as an unset variable.
  const char* v = env ? env(name) : nullptr;
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string ResolveDataFolder(std::string_view commandLine, const EnvLookup& env) {
  if (!commandLine.empty()) return std::string(commandLine);
  if (std::string v = Get(env, "SWINGRUN_DATA"); !v.empty()) return v;
  // Relative XDG paths are invalid and are ignored.
  if (std::string v = Get(env, "XDG_DATA_HOME"); !v.empty() && v.front() == '/') {
    return (std::filesystem::path(v) / "swingrun").string();
  }
  if (std::string v = Get(env, "HOME"); !v.empty()) {
    return (std::filesystem::path(v) / ".local" / "share" / "swingrun").string();
  }
  return {};
}

std::string ResolveDataFolder(std::string_view commandLine) {
  return ResolveDataFolder(commandLine, [](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

bool IsValidProfileName(std::string_view profile) {
  if (profile.empty() || profile.size() > 64) return false;
  for (char c : profile) {
    // Spelled-out ranges do not depend on the locale; the bytes of an accented UTF-8 letter fail
    // them.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string ProfileStorePath(const std::string& dataFolder, std::string_view profile) {
  return (std::filesystem::path(dataFolder) / (std::string(profile) + ".prefs.sqlite")).string();
}

std::string ProfileLockPath(const std::string& dataFolder, std::string_view profile) {
  return (std::filesystem::path(dataFolder) / (std::string(profile) + ".lock")).string();
}

}  // namespace engine
