/*
 * Turns a run request into JSON for a worker process and back again. Writing and reading both walk
 * the bot's settings through EachBotSetting, so the two sides cannot disagree on a key. Reading
 * checks a field's type and range before converting it and fills a local request, which reaches
 * the caller after the last check has passed.
 */
#include "report/RunRequest.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace report {

namespace {

// Every setting of the bot by its name; a new setting is added here once and travels with the runs.
template <class F>
void EachBotSetting(bot::BotSettings& bot, F&& f) {
  // The string is the JSON key. FromJson skips a key it does not know, so after a rename an older
  // request silently falls back to the default.
  f("resultDelay", bot.resultDelay);
  f("gain", bot.gain);
  f("damping", bot.damping);
  f("maxStep", bot.maxStep);
  f("reach", bot.reach);
  f("finishArc", bot.finishArc);
  f("strikeRange", bot.strikeRange);
  f("overshoot", bot.overshoot);
  f("strikeArc", bot.strikeArc);
  f("spinNudge", bot.spinNudge);
  f("margin", bot.margin);
  f("reactionDelay", bot.reactionDelay);
  f("aimError", bot.aimError);
  f("fingerSpeed", bot.fingerSpeed);
}

// The float as the shortest decimal that reads back as the same float (1.8f as 1.8, not 1.7999999523).
double Shortest(float value) {
  char buf[32];
  // to_chars writes no terminator, so one byte of the buffer is held back for the one strtod
  // needs.
  const auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

}  // namespace

nlohmann::json ToJson(const bot::BotSettings& bot) {
  nlohmann::json out = nlohmann::json::object();
  // EachBotSetting hands out mutable references so that FromJson can assign through them; writing
  // therefore visits a copy.
  bot::BotSettings copy = bot;
  EachBotSetting(copy, [&out](const char* name, float value) { out[name] = Shortest(value); });
  return out;
}

nlohmann::json ToJson(const RunRequest& r) {
  return {{"content", r.content},
          {"level", r.level},
          {"seed", r.seed},
          {"level_time_limit", Shortest(r.levelTimeLimit)},
          {"bot", ToJson(r.bot)}};
}

bool FromJson(const nlohmann::json& json, RunRequest* out, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!json.is_object()) return fail("a run request is a JSON object");
  RunRequest r;
  if (!json.contains("content") || !json["content"].is_string()) return fail("the run request names no content");
  r.content = json["content"].get<std::string>();
  // The range is checked on 64 bits before the value is narrowed to int: 1000000 passes, while
  // 4294967297 is refused instead of wrapping to 1.
  if (!json.contains("level") || !json["level"].is_number_integer() || json["level"].get<std::int64_t>() < 1 ||
      json["level"].get<std::int64_t>() > 1000000) {
    return fail("the run request's level is not a level number");
  }
  r.level = json["level"].get<int>();
  // The parser marks an integer without a minus sign as unsigned, so -1 and 1.5 both stop here.
  if (!json.contains("seed") || !json["seed"].is_number_unsigned()) return fail("the run request's seed is missing");
  r.seed = json["seed"].get<std::uint64_t>();
  if (json.contains("level_time_limit")) {
    const auto& limit = json["level_time_limit"];
    if (!limit.is_number() || !std::isfinite(limit.get<double>()) || limit.get<double>() <= 0.0) {
      return fail("the run request's level_time_limit is not a positive number of seconds");
    }
    r.levelTimeLimit = limit.get<float>();
  }
  if (json.contains("bot")) {
    const auto& bot = json["bot"];
    if (!bot.is_object()) return fail("the run request's bot settings are not an object");
    std::string bad;
    // The visitor cannot end the walk early, so it notes the name and goes on; with two bad
    // settings the later one is reported.
    EachBotSetting(r.bot, [&](const char* name, float& value) {
      if (!bot.contains(name)) return;
      if (!bot[name].is_number() || !std::isfinite(bot[name].get<double>())) {
        bad = name;
        return;
      }
      value = bot[name].get<float>();
    });
    if (!bad.empty()) return fail("the bot setting " + bad + " is not a number");
  }
  *out = std::move(r);
  return true;
}

}  // namespace report
