#include "app/GameOptions.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "app/OptionChecks.h"
#include "engine/platform/DataFolder.h"

namespace app {

std::string ProfileOptions::DataFolder() const { return engine::ResolveDataFolder(data); }

void AddProfileOptions(CLI::App& cmd, ProfileOptions& out) {
  cmd.add_option("--data", out.data,
                 "the folder of the player profiles (default: $SWINGRUN_DATA, else $XDG_DATA_HOME/swingrun, else "
                 "~/.local/share/swingrun)")
      ->type_name("DIR")
      ->check(AValue());
  cmd.add_option_function<std::string>(
         "--profile",
         [&out](const std::string& name) {
           out.profile = name;
           out.profileNamed = true;
         },
         "the player profile in the data folder (default: default)")
      ->type_name("NAME")
      ->check(ProfileName());
}

void AddGameOptions(CLI::App& cmd, GameOptions& out) {
  AddProfileOptions(cmd, out.profile);
  cmd.add_option("--seed", out.seed, "the seed of the run: the same seed replays the same game (default: 1)")
      ->type_name("S")
      ->check(Digits());
  cmd.add_option("--content", out.content,
                 "the content folder (default: the content next to the executable, else the installed one)")
      ->type_name("DIR")
      ->check(ExistingFolder());
  cmd.add_option("--level", out.level, "start this run at level N (stored as the profile's level)")
      ->type_name("N")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  cmd.add_flag("--fresh", out.fresh,
               "wipe the named profile's settings and progress first (needs --data or --profile)");
}

std::string CheckGameOptions(const GameOptions& options) {
  if (options.fresh && !options.profile.Named()) {
    return "--fresh wipes a profile: name the one to wipe with --data DIR or --profile NAME";
  }
  return {};
}

}  // namespace app
