#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "bot/Bot.h"

namespace report {

// One run of the report: the bot plays `level` (as players count, from 1) once from a fresh profile
// kept in memory, with `seed`. It travels to a worker process as JSON.
struct RunRequest {
  std::string content;
  int level = 1;
  std::uint64_t seed = 1;
  float levelTimeLimit = 240.0f;  // game seconds before the run counts as lost
  bot::BotSettings bot;
};

nlohmann::json ToJson(const bot::BotSettings& bot);
nlohmann::json ToJson(const RunRequest& request);
// False with `error` set when `json` is not a request; bot settings it leaves out keep their defaults.
bool FromJson(const nlohmann::json& json, RunRequest* out, std::string* error);

}  // namespace report
