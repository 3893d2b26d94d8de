/*
 * Boils the run records of each level down to counts, medians and a list of losses, then pools
 * those over levels and writes the whole report as JSON. Summarise has to run on a level first:
 * the win rates, the two lists of problem levels and the JSON read the figures it stores in the
 * LevelSummary and do not work them out again. The same functions serve the bot and the human-like
 * model, with `human` choosing which runs are counted.
 */
#include "report/LevelReport.h"

#include <algorithm>

#include "report/Rounded.h"
#include "report/RunRequest.h"

namespace report {

namespace {

// Takes its values as a copy, so sorting leaves the caller's order alone. An even count averages
// the middle two: 20, 30, 50, 60 gives 40.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

// Counters and losses start afresh here, but `enemiesPlaced`, `weapon` and `scene` do not: a
// larger count or a text already in the summary stays.
void Summarise(LevelSummary& level) {
  std::vector<double> seconds, kills, coins, spawned;
  level.wins = 0;
  level.ended = 0;
  level.bestCombo = 0;
  level.losses.clear();
  for (const RunRecord& r : level.runs) {
    if (r.won) ++level.wins;
    // A failed run gave no result, so it is kept out of the medians and `ended`, yet it still
    // counts in `runs.size()`. With 4 wins and 1 failure, `ended` is 4 and the win rate is 80 %.
    if (r.failed) {
      level.losses.push_back({r.seed, std::nullopt, r.failure});
      continue;
    }
    ++level.ended;
    seconds.push_back(r.gameSeconds);
    kills.push_back(r.kills);
    coins.push_back(r.coins);
    spawned.push_back(r.enemiesSpawned);
    level.bestCombo = std::max(level.bestCombo, r.bestCombo);
    level.enemiesPlaced = std::max(level.enemiesPlaced, r.enemiesPlaced);
    if (level.weapon.empty()) level.weapon = r.weapon;
    if (!r.won) level.losses.push_back({r.seed, r.end, r.killedBy});
  }
  // The layout fills gaps the runs leave: when all of them failed, the weapon and enemy count come
  // from here. The scene has no other source in this function.
  if (level.layout) {
    level.enemiesPlaced = std::max(level.enemiesPlaced, static_cast<int>(level.layout->enemies.size()));
    if (level.weapon.empty()) level.weapon = level.layout->weapon;
    if (level.scene.empty()) level.scene = level.layout->scene;
  }
  level.medianSeconds = Median(seconds);
  // On an empty list min_element returns the end iterator, which must not be dereferenced, hence
  // the test.
  level.minSeconds = seconds.empty() ? 0.0 : *std::min_element(seconds.begin(), seconds.end());
  level.maxSeconds = seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end());
  level.medianKills = Median(kills);
  level.medianCoins = Median(coins);
  level.medianSpawned = Median(spawned);
  level.humanWins = 0;
  std::vector<double> humanSeconds;
  // Human-like runs give only wins and a median; their losses are not added to `losses`, which
  // belongs to the bot.
  for (const RunRecord& r : level.humanRuns) {
    if (r.won) ++level.humanWins;
    if (!r.failed) humanSeconds.push_back(r.gameSeconds);
  }
  level.humanMedianSeconds = Median(humanSeconds);
}

// Adds up wins and runs before any percentage is taken, so a level with more runs weighs more. The
// first and last level are those at the ends of the list, not the smallest and largest numbers.
// Without levels everything stays 0.
WinRate LevelReport::Overall(bool human) const {
  WinRate all;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i == 0) all.firstLevel = levels[i].level;
    all.lastLevel = levels[i].level;
    all.wins += human ? levels[i].humanWins : levels[i].wins;
    all.runs += static_cast<int>(human ? levels[i].humanRuns.size() : levels[i].runs.size());
  }
  return all;
}

std::vector<WinRate> LevelReport::ByGroups(int size, bool human) const {
  std::vector<WinRate> out;
  if (size < 1) return out;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Groups go by position in the list, not by level number. With size 10 and 23 levels, groups
    // open at i = 0, 10 and 20, and the last holds 3. Index 0 opens one too, so `out.back()` below
    // has an element to refer to.
    if (i % static_cast<std::size_t>(size) == 0) out.push_back({levels[i].level, levels[i].level, 0, 0});
    WinRate& group = out.back();
    group.lastLevel = levels[i].level;
    group.wins += human ? levels[i].humanWins : levels[i].wins;
    group.runs += static_cast<int>(human ? levels[i].humanRuns.size() : levels[i].runs.size());
  }
  return out;
}

// Judges by the bot's wins alone, and decides ExitStatus. A level without a single run is listed
// too.
std::vector<int> LevelReport::Unwinnable() const {
  std::vector<int> out;
  for (const LevelSummary& l : levels) {
    if (!l.Winnable()) out.push_back(l.level);
  }
  return out;
}

// A level where no run ended has no median to judge and is left out. Medians of exactly 20 or 60
// seconds are within the range.
std::vector<int> LevelReport::OutsideDuration() const {
  std::vector<int> out;
  for (const LevelSummary& l : levels) {
    if (l.OutsideDuration()) out.push_back(l.level);
  }
  return out;
}

namespace {

nlohmann::json ToJson(const WinRate& rate) {
  return {{"levels", {rate.firstLevel, rate.lastLevel}},
          {"wins", rate.wins},
          {"runs", rate.runs},
          {"percent", Rounded(rate.Percent())}};
}

}  // namespace

nlohmann::json ToJson(const LevelReport& report) {
  const ReportRecord& rec = report.record;
  nlohmann::json groups = nlohmann::json::array();
  for (const WinRate& group : report.ByGroups(kCurveGroup)) groups.push_back(ToJson(group));
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelSummary& l : report.levels) {
    nlohmann::json losses = nlohmann::json::array();
    for (const LostRun& lost : l.losses) {
      nlohmann::json j{{"seed", lost.seed}, {"cause", lost.cause}};
      // The key is absent, not null, for a run that ended nowhere known.
      if (lost.at) j["at"] = nlohmann::json::array({Rounded(lost.at->x), Rounded(lost.at->z)});
      losses.push_back(std::move(j));
    }
    nlohmann::json runs = nlohmann::json::array();
    for (const RunRecord& r : l.runs) runs.push_back(ToJson(r));
    nlohmann::json level{
        {"level", l.level},
        {"scene", l.scene},
        {"weapon", l.weapon},
        {"runs", static_cast<int>(l.runs.size())},
        {"wins", l.wins},
        {"game_seconds",
         {{"median", Rounded(l.medianSeconds)}, {"min", Rounded(l.minSeconds)}, {"max", Rounded(l.maxSeconds)}}},
        {"kills", l.medianKills},
        {"best_combo", l.bestCombo},
        {"coins", l.medianCoins},
        {"enemies_placed", l.enemiesPlaced},
        {"enemies_spawned", l.medianSpawned},
        {"lost_runs", std::move(losses)},
        {"run_records", std::move(runs)}};
    // The human-like keys, here and at the top level below, exist only if the second model was
    // played, so a reader has to test for them.
    if (rec.humanLike) {
      nlohmann::json humanRuns = nlohmann::json::array();
      for (const RunRecord& r : l.humanRuns) humanRuns.push_back(ToJson(r));
      level["human_like"] = {{"runs", static_cast<int>(l.humanRuns.size())},
                             {"wins", l.humanWins},
                             {"game_seconds_median", Rounded(l.humanMedianSeconds)},
                             {"run_records", std::move(humanRuns)}};
    }
    // Each level carries either `layout` or `layout_error`, not both.
    if (l.layout) {
      level["layout"] = ToJson(*l.layout);
    } else {
      level["layout_error"] = l.layoutError;
    }
    levels.push_back(std::move(level));
  }
  // The key names say "ten levels" while the group size comes from kCurveGroup, so a change of
  // that constant has to reach the names as well.
  nlohmann::json out{{"version", rec.version},
                     {"content", rec.content},
                     {"content_checksum", rec.contentChecksum},
                     {"seeds", rec.seeds},
                     {"bot", ToJson(rec.bot)},
                     {"level_time_limit", rec.levelTimeLimit},
                     {"duration_range", {kShortestLevel, kLongestLevel}},
                     {"levels_not_won", report.Unwinnable()},
                     {"levels_outside_duration", report.OutsideDuration()},
                     {"win_rate", ToJson(report.Overall())},
                     {"win_rate_by_ten_levels", std::move(groups)},
                     {"levels", std::move(levels)}};
  if (rec.humanLike) {
    nlohmann::json humanGroups = nlohmann::json::array();
    for (const WinRate& group : report.ByGroups(kCurveGroup, true)) humanGroups.push_back(ToJson(group));
    out["human_like_bot"] = ToJson(*rec.humanLike);
    out["human_like_win_rate"] = ToJson(report.Overall(true));
    out["human_like_win_rate_by_ten_levels"] = std::move(humanGroups);
  }
  return out;
}

}  // namespace report
