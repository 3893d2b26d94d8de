#pragma once

#include <cstdint>
#include <string>

#include "engine/services/AdSettings.h"

namespace CLI {
class App;
}

namespace app {

// Which player profile a command works on, as named on the command line.
struct ProfileOptions {
  std::string data;                 // --data DIR; empty when not given (an empty value is refused)
  std::string profile = "default";  // --profile NAME
  bool profileNamed = false;        // --profile was given

  // --data, else the folder the environment names (engine::ResolveDataFolder); empty when none is known.
  std::string DataFolder() const;
  // The profile was named on the command line: what a destructive operation needs.
  bool Named() const { return !data.empty() || profileNamed; }
};

// The options of every command that runs the game (play, bot, and the ones that show it).
struct GameOptions {
  ProfileOptions profile;
  std::uint64_t seed = 1;       // --seed
  std::string content;          // --content DIR; empty: the content next to the executable or installed
  int level = 0;                // --level N: start this run at level N (as players count); 0 continues the stored one
  bool fresh = false;           // --fresh: wipe the profile's settings before the game starts
  float adFill = 1.0f;          // --ad-fill RATE: the chance that the desktop ad service fills a load
  float adLatency = 0.5f;       // --ad-latency SECONDS: how long the desktop ad service takes to load
  float adMinInterval = -1.0f;  // --ad-min-interval SECONDS: between interstitials; 0: no cap; < 0: the content's
  bool tester = false;          // --tester: the testers' tools are there (the cheat hold, the QA button)
};

// --data DIR and --profile NAME.
void AddProfileOptions(CLI::App& cmd, ProfileOptions& out);
// The profile options and --seed, --content, --level, --fresh, --ad-fill, --ad-latency, --ad-min-interval,
// --tester.
void AddGameOptions(CLI::App& cmd, GameOptions& out);

// What every game-running command checks before it starts: --fresh only with a named profile. Empty
// when the options are fine, else why they are not.
std::string CheckGameOptions(const GameOptions& options);

// The desktop ad service's settings the options ask for (its creatives come from the content).
engine::AdSettings AdSettingsOf(const GameOptions& options);

}  // namespace app
