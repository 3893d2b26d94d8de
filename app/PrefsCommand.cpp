// `swingrun prefs list|get KEY|set KEY VALUE [--string]|delete KEY|delete-all [--data DIR] [--profile NAME]`:
// a look into a player profile's settings store, for testers.
//
// `set` stores a whole number that fits 32 bits as an int, any other decimal number as a float, and
// everything else as a string; `--string` stores the value as a string whatever it looks like.
// `get Data` prints the save document. Reading commands (list, get) change nothing: they never create a
// profile that does not exist, nor move a damaged one aside (the commands that write do that).
// `delete-all` wipes a whole profile, so it wants the profile named with --data or --profile. The
// commands that write are refused while a game holds the profile.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/GameOptions.h"
#include "app/OptionChecks.h"
#include "app/UsageError.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/ProfileLock.h"
#include "engine/platform/SqliteSettingsStore.h"

namespace app {

namespace {

struct PrefsOptions {
  ProfileOptions where;
  std::string verb;  // the sub-command that was given
  std::string key;
  std::string value;
  bool asString = false;
};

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

int RunPrefs(const PrefsOptions& options) {
  const std::string& verb = options.verb;
  const std::string& profile = options.where.profile;
  if (verb == "delete-all" && !options.where.Named()) {
    return UsageError("prefs delete-all",
                      "it wipes a whole profile: name the one to wipe with --data DIR or --profile NAME");
  }
  const std::string folder = options.where.DataFolder();
  if (folder.empty()) return UsageError("prefs " + verb, "no data folder: give --data DIR or set SWINGRUN_DATA");
  const std::string path = engine::ProfileStorePath(folder, profile);

  std::error_code ec;
  if (verb != "set" && !std::filesystem::exists(path, ec)) {
    if (verb == "list" || verb == "delete-all") {
      std::fprintf(stderr, "no settings stored for profile '%s' in %s\n", profile.c_str(), folder.c_str());
      return 0;
    }
    std::fprintf(stderr, "swingrun prefs: no key '%s'\n", options.key.c_str());
    return 1;
  }
  if (verb == "delete-all") {
    std::fprintf(stderr, "swingrun prefs: wiping profile '%s' in %s\n", profile.c_str(), folder.c_str());
  }
  // Reading opens the file for reading only: a damaged store is reported and left as it is. Writing
  // holds the profile as a game does (declared before the store: released once the store is closed),
  // so that a change never lands under a running game, which would write over it.
  const bool reading = verb == "list" || verb == "get";
  std::string error;
  std::unique_ptr<engine::ProfileLock> lock;
  if (!reading && !(lock = engine::ProfileLock::Acquire(folder, profile, &error))) {
    std::fprintf(stderr, "swingrun prefs: %s\n", error.c_str());
    return 1;
  }
  auto store = reading ? engine::SqliteSettingsStore::OpenForReading(path, &error)
                       : engine::SqliteSettingsStore::Open(path, &error);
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
  const std::string& key = options.key;
  if (verb == "set") {
    const std::string& value = options.value;
    if (options.asString) {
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

AppCommand::Runner DeclarePrefs(CLI::App& cmd) {
  auto options = std::make_shared<PrefsOptions>();
  AddProfileOptions(cmd, options->where);
  cmd.require_subcommand(1);
  // The profile options may also follow the sub-command's words: they fall through to `prefs`.
  auto verb = [&cmd, options](const std::string& name, const std::string& what) {
    CLI::App* sub = cmd.add_subcommand(name, what);
    sub->fallthrough();
    sub->footer("The options of `swingrun prefs` (--data DIR, --profile NAME) may come before or after it.");
    sub->final_callback([options, name] { options->verb = name; });
    return sub;
  };
  verb("list", "print every key with its kind and value");
  verb("get", "print the value of KEY (`get Data`: the save document)")->add_option("KEY", options->key)->required();
  CLI::App* set =
      verb("set", "store VALUE under KEY: a whole number as an int, another number as a float, else a string");
  set->add_option("KEY", options->key)->required();
  set->add_option("VALUE", options->value)->required();
  set->add_flag("--string", options->asString, "store VALUE as a string whatever it looks like");
  verb("delete", "delete KEY")->add_option("KEY", options->key)->required();
  verb("delete-all", "wipe every key of the profile (needs --data or --profile)");
  return [options] { return RunPrefs(*options); };
}

AppCommand::Registrar reg({"prefs", "look into a profile's settings", DeclarePrefs});

}  // namespace

}  // namespace app
