#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bot/Bot.h"
#include "report/LevelLayout.h"
#include "report/RunRecord.h"

namespace report {

// A level is meant to last this long for the bot, in game seconds.
constexpr double kShortestLevel = 20.0;
constexpr double kLongestLevel = 60.0;

// Where a lost run ended and what ended it.
struct LostRun {
  std::uint64_t seed = 0;
  std::optional<MapPoint> at;  // none when the run gave no result
  std::string cause;
};

// One level over all its runs.
struct LevelSummary {
  int level = 0;
  std::string scene;
  std::string weapon;
  std::optional<LevelLayout> layout;
  std::string layoutError;  // why there is no layout
  std::vector<RunRecord> runs;

  int wins = 0;
  int ended = 0;  // runs that gave a result, won or lost
  // Game seconds of the runs that gave a result: median and range; 0 when none did.
  double medianSeconds = 0.0, minSeconds = 0.0, maxSeconds = 0.0;
  double medianKills = 0.0;
  int bestCombo = 0;  // the best over the runs
  double medianCoins = 0.0;
  int enemiesPlaced = 0;
  double medianSpawned = 0.0;
  std::vector<LostRun> losses;
  // The same seeds played by the human-like model of a player's hand, when the report asked for it.
  std::vector<RunRecord> humanRuns;
  int humanWins = 0;
  double humanMedianSeconds = 0.0;  // of the human-like runs that gave a result

  bool Winnable() const { return wins > 0; }
  bool OutsideDuration() const {
    return ended > 0 && (medianSeconds < kShortestLevel || medianSeconds > kLongestLevel);
  }
};

// What the report was made from.
struct ReportRecord {
  std::string version;
  std::string content;          // the folder
  std::string contentChecksum;  // SHA-256 over the content's files
  std::vector<std::uint64_t> seeds;
  bot::BotSettings bot;
  std::optional<bot::BotSettings> humanLike;  // the second model, when the report played one
  float levelTimeLimit = 240.0f;
};

// Wins over the runs of a stretch of the level list.
struct WinRate {
  int firstLevel = 0, lastLevel = 0;
  int wins = 0, runs = 0;
  double Percent() const { return runs > 0 ? 100.0 * wins / runs : 0.0; }
};

// The levels are grouped by ten for the difficulty curve: a weaker bot's win rate should fall from
// one group to the next.
constexpr int kCurveGroup = 10;

struct LevelReport {
  ReportRecord record;
  std::vector<LevelSummary> levels;

  // Of the bot's runs, or with `human` of the human-like model's.
  WinRate Overall(bool human = false) const;
  // The win rate of every `size` levels in list order (the last group may be shorter); none when
  // `size` is below 1.
  std::vector<WinRate> ByGroups(int size, bool human = false) const;
  std::vector<int> Unwinnable() const;
  std::vector<int> OutsideDuration() const;
  // 0 when every level was won at least once, else 1.
  int ExitStatus() const { return Unwinnable().empty() ? 0 : 1; }
};

// Sums the runs of one level up (its runs and layout already set).
void Summarise(LevelSummary& level);

nlohmann::json ToJson(const LevelReport& report);

}  // namespace report
