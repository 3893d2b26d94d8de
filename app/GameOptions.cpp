/*
 * Declares the command-line options that name a profile and set up a run, and turns the parsed
 * result into ad settings or a refusal. The two Add functions bind options to fields of the
 * caller's struct, so that struct must outlive the parse. CheckGameOptions and AdSettingsOf read
 * those fields, so they make sense only after it. Fields of options that were not given keep their
 * defaults.
 */
#include "app/GameOptions.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "app/OptionChecks.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/AdSettings.h"

namespace app {

std::string ProfileOptions::DataFolder() const { return engine::ResolveDataFolder(data); }

void AddProfileOptions(CLI::App& cmd, ProfileOptions& out) {
  cmd.add_option("--data", out.data,
                 "the folder of the player profiles (default: $SWINGRUN_DATA, else $XDG_DATA_HOME/swingrun, else "
                 "~/.local/share/swingrun)")
      ->type_name("DIR")
      ->check(AValue());
  // A callback rather than a plain binding, because `--profile default` leaves the same name as no
  // option at all; only profileNamed tells them apart, and Named() depends on it.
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
  // The range starts at 1, so 0 in the field can only mean that no level was asked for.
  cmd.add_option("--level", out.level, "start this run at level N (stored as the profile's level)")
      ->type_name("N")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  cmd.add_flag("--fresh", out.fresh,
               "wipe the named profile's settings and progress first (needs --data or --profile)");
  cmd.add_option("--ad-fill", out.adFill,
                 "the chance from 0 to 1 that the desktop ad service fills an advert (default: 1)")
      ->type_name("RATE")
      ->check(FiniteRange(0.0, 1.0));
  cmd.add_option("--ad-latency", out.adLatency,
                 "seconds the desktop ad service takes to start and to load an advert (default: 0.5)")
      ->type_name("SECONDS")
      ->check(FiniteRange(0.0, engine::AdSettings::kMaxLatency));
  // The default of -1 lies outside the accepted range: a typed 0 means no cap, while a negative
  // value means the option was absent.
  cmd.add_option("--ad-min-interval", out.adMinInterval,
                 "seconds of play between two interstitials of the desktop ad service (default: the content's "
                 "frequency cap, 60 s before the first and 45 s between; 0: no cap)")
      ->type_name("SECONDS")
      ->check(FiniteRange(0.0, engine::AdFrequencyCap::kMaxSeconds));
  cmd.add_flag("--tester", out.tester,
               "tester mode: the cheat menu's hold on the top-left corner and the QA console's button are there");
}

// An unset minInterval passes through as -1, and the adverts share the run's seed.
engine::AdSettings AdSettingsOf(const GameOptions& options) {
  engine::AdSettings ads;
  ads.fillRate = options.adFill;
  ads.latency = options.adLatency;
  ads.minInterval = options.adMinInterval;
  ads.seed = options.seed;
  return ads;
}

std::string CheckGameOptions(const GameOptions& options) {
  // Either option is enough, so `--fresh` alone is refused but `--fresh --profile default` passes.
  if (options.fresh && !options.profile.Named()) {
    return "--fresh wipes a profile: name the one to wipe with --data DIR or --profile NAME";
  }
  return {};
}

}  // namespace app
