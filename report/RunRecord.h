#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "report/MapPoint.h"

namespace report {

// What one run of a level showed.
struct RunRecord {
  int level = 0;
  std::uint64_t seed = 0;
  // The run did not give a result (the game did not start, the worker died or hung); `failure` says
  // why. A failed run counts as a run that was not won.
  bool failed = false;
  std::string failure;
  bool won = false;
  double gameSeconds = 0.0;  // from the level's start to its end
  int kills = 0;
  int bestCombo = 0;
  int coins = 0;  // earned in the level
  int enemiesPlaced = 0;
  int enemiesSpawned = 0;
  std::string weapon;
  std::optional<MapPoint> end;  // where the hero was when a lost run ended
  std::string killedBy;         // what ended a lost run
  std::vector<MapPoint> path;   // the hero's way, a point every few metres
};

nlohmann::json ToJson(const RunRecord& run);
// False with `error` set when `json` is not a run record.
bool FromJson(const nlohmann::json& json, RunRecord* out, std::string* error);

// A run that gave no result, with why.
RunRecord FailedRun(int level, std::uint64_t seed, std::string why);

}  // namespace report
