// `swingrun prefs list|get KEY|set KEY VALUE|delete KEY|delete-all [--data DIR] [--profile NAME] [--string]`:
// a look into a player profile's settings store, for testers.
//
// `set` stores a whole number that fits 32 bits as an int, any other decimal number as a float, and
// everything else as a string; `--string` stores the value as a string whatever it looks like.
// `get Data` prints the save document. Reading commands never create a profile that does not exist.
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SqliteSettingsStore.h"

namespace app {

namespace {

constexpr const char* kUsage =
    "prefs list|get KEY|set KEY VALUE|delete KEY|delete-all [--data DIR] [--profile NAME] [--string]   "
    "look into a profile's settings";

int Usage(const std::string& why) {
  std::fprintf(stderr, "swingrun prefs: %s\nusage: swingrun %s\n", why.c_str(), kUsage);
  return 2;
}

std::string FormatFloat(float f) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), f);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(f);
}

bool LooksNumeric(const std::string& s) {
  if (s.empty()) return false;
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
      return false;
  }
  return digit;
}

std::optional<int> WholeNumber(const std::string& s) {
  if (!LooksNumeric(s) || s.find_first_of(".eE") != std::string::npos) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

std::optional<float> Number(const std::string& s) {
  if (!LooksNumeric(s)) return std::nullopt;
  char* end = nullptr;
  const float f = std::strtof(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(f)) return std::nullopt;
  return f;
}

std::string Show(engine::SqliteSettingsStore& store, const std::string& key) {
  switch (store.KindOf(key).value_or(engine::SettingKind::String)) {
    case engine::SettingKind::Int:
      return std::to_string(store.GetInt(key));
    case engine::SettingKind::Float:
      return FormatFloat(store.GetFloat(key));
    case engine::SettingKind::String:
      return store.GetString(key);
  }
  return {};
}

const char* KindName(engine::SqliteSettingsStore& store, const std::string& key) {
  auto kind = store.KindOf(key);
  return kind ? engine::ToString(*kind) : "other";
}

int Done(engine::SqliteSettingsStore& store) {
  if (store.LastError().empty()) return 0;
  std::fprintf(stderr, "swingrun prefs: %s\n", store.LastError().c_str());
  return 1;
}

int RunPrefs(const std::vector<std::string>& args) {
  Options opts(args);
  for (const std::string& a : args) {
    if (a.rfind("--", 0) == 0 && a != "--data" && a != "--profile" && a != "--string") {
      return Usage("unknown option " + a);
    }
  }
  for (const char* name : {"--data", "--profile"}) {
    if (opts.Has(name) && opts.String(name, "").empty()) return Usage(std::string(name) + " needs a value");
  }
  const std::vector<std::string> words = opts.Positional({"--data", "--profile"});
  if (words.empty()) return Usage("no sub-command");
  const std::string& verb = words[0];
  const size_t wanted = verb == "set" ? 3 : (verb == "get" || verb == "delete") ? 2 : 1;
  if (verb != "list" && verb != "get" && verb != "set" && verb != "delete" && verb != "delete-all") {
    return Usage("unknown sub-command '" + verb + "'");
  }
  if (words.size() != wanted) return Usage("'" + verb + "' takes " + std::to_string(wanted - 1) + " argument(s)");

  const std::string profile = opts.String("--profile", "default");
  if (!engine::IsValidProfileName(profile)) {
    return Usage("invalid profile name '" + profile + "' (1 to 64 letters, digits, '-' or '_')");
  }
  const std::string folder = engine::ResolveDataFolder(opts.String("--data", ""));
  if (folder.empty()) return Usage("no data folder: give --data DIR or set SWINGRUN_DATA");
  const std::string path = engine::ProfileStorePath(folder, profile);

  std::error_code ec;
  if (verb != "set" && !std::filesystem::exists(path, ec)) {
    if (verb == "list" || verb == "delete-all") {
      std::fprintf(stderr, "no settings stored for profile '%s' in %s\n", profile.c_str(), folder.c_str());
      return 0;
    }
    std::fprintf(stderr, "swingrun prefs: no key '%s'\n", words[1].c_str());
    return 1;
  }
  std::string error;
  auto store = engine::SqliteSettingsStore::Open(path, &error);
  if (!store) {
    std::fprintf(stderr, "swingrun prefs: %s\n", error.c_str());
    return 1;
  }

  if (verb == "list") {
    for (const std::string& key : store->Keys()) {
      std::printf("%s\t%s\t%s\n", key.c_str(), KindName(*store, key), Show(*store, key).c_str());
    }
    return Done(*store);
  }
  if (verb == "delete-all") {
    store->DeleteAll();
    store->Save();
    return Done(*store);
  }
  const std::string& key = words[1];
  if (verb == "set") {
    const std::string& value = words[2];
    if (opts.Has("--string")) {
      store->SetString(key, value);
    } else if (auto n = WholeNumber(value)) {
      store->SetInt(key, *n);
    } else if (auto f = Number(value)) {
      store->SetFloat(key, *f);
    } else {
      store->SetString(key, value);
    }
    store->Save();
    if (const int rc = Done(*store)) return rc;
    std::printf("%s\t%s\t%s\n", key.c_str(), KindName(*store, key), Show(*store, key).c_str());
    return 0;
  }
  if (!store->HasKey(key)) {
    std::fprintf(stderr, "swingrun prefs: no key '%s'\n", key.c_str());
    return 1;
  }
  if (verb == "get") {
    const std::string value = Show(*store, key) + "\n";
    std::fwrite(value.data(), 1, value.size(), stdout);
    return Done(*store);
  }
  store->DeleteKey(key);
  store->Save();
  return Done(*store);
}

AppCommand::Registrar reg({"prefs", kUsage, RunPrefs});

}  // namespace

}  // namespace app
