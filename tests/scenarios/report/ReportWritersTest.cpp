/*
 * Checks the report writers end to end: hand-built layouts and runs go in, and the tests look at
 * the numbers, SVG, HTML and JSON that come out. Drawings are checked by pulling attributes out of
 * the SVG text with regular expressions, so the expected pixels are worked out by hand from the
 * scale and margin. Summaries are filled by report::Summarise, which has to run after the runs are
 * added and again when they change. The JSON tests send requests and records out and back, and
 * check that malformed ones are refused with a reason.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "report/BarChart.h"
#include "report/LevelList.h"
#include "report/LevelReport.h"
#include "report/MapSvg.h"
#include "report/ReadableJson.h"
#include "report/ReportHtml.h"
#include "report/RunRecord.h"
#include "report/RunRequest.h"

namespace {

using report::MapPoint;

// The values of `attribute` of every element of `cls` in `svg`, in order.
std::vector<double> Attribute(const std::string& svg, const std::string& cls, const std::string& attribute) {
  std::vector<double> out;
  // Matches only elements whose first attribute is the class, with exactly this value: class="path
  // lost" is not found by asking for "path".
  const std::regex element("<[a-z]+ class=\"" + cls + "\"[^>]*>");
  // The leading space keeps a search for "x" from matching inside "cx".
  const std::regex value(" " + attribute + "=\"([-0-9.]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
    std::smatch m;
    // The match results point into the searched string, so the tag needs a named copy that
    // outlives the search.
    const std::string tag = it->str();
    // An element without the attribute adds nothing, so the result can be shorter than the number
    // of elements.
    if (std::regex_search(tag, m, value)) out.push_back(std::stod(m[1]));
  }
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A level 4 m wide and 10 m long, started at its near end, with one of each object.
report::LevelSummary KnownLevel() {
  report::LevelLayout l;
  l.scene = "Known";
  l.weapon = "Sword";
  l.start = {0.0f, 0.0f};
  // The corners run near left, near right, far right, far left; the map test expects the SVG
  // points in this same order.
  l.track.push_back({MapPoint{-2.0f, 0.0f}, MapPoint{2.0f, 0.0f}, MapPoint{2.0f, 10.0f}, MapPoint{-2.0f, 10.0f}});
  l.turnPads.push_back(
      {{MapPoint{-2.0f, 8.0f}, MapPoint{0.0f, 8.0f}, MapPoint{0.0f, 10.0f}, MapPoint{-2.0f, 10.0f}}, "Left"});
  l.walls.push_back({MapPoint{1.5f, 2.0f}, MapPoint{2.0f, 2.0f}, MapPoint{2.0f, 4.0f}, MapPoint{1.5f, 4.0f}});
  l.enemies.push_back({"Enemy_1", MapPoint{1.0f, 5.0f}, 3.0f});
  l.spawners.push_back({0.0f, 9.0f});
  report::LevelSummary level;
  level.level = 1;
  // The layout is copied here, so it has to be complete by this point.
  level.layout = l;
  report::RunRecord lost;
  lost.level = 1;
  lost.seed = 2;
  lost.end = MapPoint{0.5f, 6.0f};
  lost.killedBy = "enemy Enemy_1";
  // The path ends at the run's end point, so the drawn line and the cross meet.
  lost.path = {{0.0f, 0.0f}, {0.0f, 3.0f}, {0.5f, 6.0f}};
  level.runs.push_back(lost);
  // Must follow the push of the run, because the totals and losses are worked out from level.runs.
  report::Summarise(level);
  return level;
}

TEST(MapTransform, PutsForwardUpAndFitsTheLayoutAtOneScale) {
  const report::LevelSummary level = KnownLevel();
  const report::MapTransform t = report::LevelMapTransform(level);
  // 4 × 10 m at the largest scale of 8 px/m, 14 px round it.
  EXPECT_FLOAT_EQ(t.scale, 8.0f);
  EXPECT_FLOAT_EQ(t.width, 4.0f * 8.0f + 28.0f);
  EXPECT_FLOAT_EQ(t.height, 10.0f * 8.0f + 28.0f);
  // The far edge lands at the top: x is 14 + 0 * 8 = 14 and z is 14 + (10 - 10) * 8 = 14. The near
  // right corner gives 14 + 4 * 8 = 46 and 14 + 10 * 8 = 94.
  const MapPoint farLeft = t.ToSvg({-2.0f, 10.0f});
  const MapPoint nearRight = t.ToSvg({2.0f, 0.0f});
  EXPECT_FLOAT_EQ(farLeft.x, 14.0f);
  EXPECT_FLOAT_EQ(farLeft.z, 14.0f);
  EXPECT_FLOAT_EQ(nearRight.x, 46.0f);
  EXPECT_FLOAT_EQ(nearRight.z, 94.0f);
  // A long level is scaled down to fit, without stretching either axis.
  const auto tall = report::MapTransform::Fit({{0.0f, 0.0f}, {10.0f, 500.0f}}, 560.0f, 560.0f, 14.0f, 8.0f);
  // The length decides: 532 px for 500 m is 1.064 px/m, well below the limit of 8.
  EXPECT_FLOAT_EQ(tall.scale, (560.0f - 28.0f) / 500.0f);
  EXPECT_LE(tall.height, 560.0f + 0.01f);
}

TEST(MapSvg, DrawsEveryObjectWhereTheLayoutPutsIt) {
  const std::string svg = report::MapSvg(KnownLevel());
  // The enemy at (1, 5): 3 m from the left edge and 5 m from the far end.
  EXPECT_EQ(Attribute(svg, "enemy", "cx"), std::vector<double>{14 + 3 * 8});
  // Comparing whole vectors also proves that exactly one enemy was drawn.
  EXPECT_EQ(Attribute(svg, "enemy", "cy"), std::vector<double>{14 + 5 * 8});
  // Its trigger circle: 3 m at 8 px/m, round the same centre.
  EXPECT_EQ(Attribute(svg, "trigger", "r"), std::vector<double>{24});
  EXPECT_EQ(Attribute(svg, "trigger", "cx"), std::vector<double>{38});
  // The spawner's square centred on (0, 9).
  EXPECT_EQ(Attribute(svg, "spawner", "x"), std::vector<double>{30 - 4});
  // The square is 8 px wide, so its corner lies 4 px left of and above the centre (30, 22).
  EXPECT_EQ(Attribute(svg, "spawner", "y"), std::vector<double>{14 + 1 * 8 - 4});
  EXPECT_NE(svg.find("<polygon class=\"track\" points=\"14,94 46,94 46,14 14,14\""), std::string::npos) << svg;
  // Wall corner (1.5, 2) is 3.5 m from the left edge and 8 m from the far end: 14 + 28 = 42 and 14
  // + 64 = 78.
  EXPECT_NE(svg.find("<polygon class=\"wall\" points=\"42,78 46,78 46,62 42,62\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("turn pad: Left"), std::string::npos);
  EXPECT_NE(svg.find(">L</text>"), std::string::npos);
  // The hero's start at (0, 0), pointing up the map.
  EXPECT_NE(svg.find("<polygon class=\"start\" points=\"30,85 "), std::string::npos) << svg;
  // The lost run's path and a cross where it ended, saying what ended it.
  EXPECT_NE(svg.find("<polyline class=\"path lost\" points=\"30,94 30,70 34,46\""), std::string::npos) << svg;
  // (0.5, 6) becomes 14 + 2.5 * 8 = 34 and 14 + 4 * 8 = 46, the last point of the path above.
  EXPECT_NE(svg.find("<g class=\"lost\" transform=\"translate(34,46)\"><title>seed 2: enemy Enemy_1"),
            std::string::npos)
      << svg;
}

TEST(BarChart, BarsStandInProportionToTheirValues) {
  // A top of 0 lets the data set the scale: the largest value, 4, fills the plot and 1 gets a
  // quarter of it.
  report::BarChart chart{"kills", "", {{"1", 1.0, {}, {}}, {"2", 2.0, {}, {}}, {"3", 4.0, {}, {}}}, 0.0, {}};
  const std::string svg = chart.Svg();
  const auto heights = Attribute(svg, "bar", "height");
  // Stops the test here when a bar is missing, since the lines below index all three.
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_DOUBLE_EQ(heights[2], report::BarChart::kPlotHeight);
  EXPECT_DOUBLE_EQ(heights[0] * 4, heights[2]);
  EXPECT_DOUBLE_EQ(heights[1] * 2, heights[2]);
  // Every bar stands on the same base line.
  const auto ys = Attribute(svg, "bar", "y");
  // SVG y grows downwards, so y plus height is the bottom edge of a bar.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(ys[i] + heights[i], ys[2] + heights[2]);

  // A fixed top (a win rate out of 100 %) and a range with guides that reach above the bars.
  report::BarChart wins{"wins", "%", {{"1", 50.0, {}, {}}, {"2", 0.0, {}, {}}}, 100.0, {}};
  const auto winHeights = Attribute(wins.Svg(), "bar", "height");
  EXPECT_DOUBLE_EQ(winHeights[0], report::BarChart::kPlotHeight / 2);
  // A value of zero still yields a bar element, of height 0, so bars and levels stay matched by
  // index.
  EXPECT_DOUBLE_EQ(winHeights[1], 0.0);
  // The bar is 30 with a range of 20 to 40, but the guide at 60 sets the top, so the bar fills
  // half the plot.
  report::BarChart seconds{"seconds", " s", {{"1", 30.0, 20.0, 40.0}}, 0.0, {20.0, 60.0}};
  EXPECT_DOUBLE_EQ(seconds.Top(), 60.0);
  EXPECT_DOUBLE_EQ(Attribute(seconds.Svg(), "bar", "height")[0], report::BarChart::kPlotHeight / 2);
  EXPECT_EQ(Count(seconds.Svg(), "class=\"guide\""), 2);
  EXPECT_EQ(Count(seconds.Svg(), "class=\"range\""), 1);
}

TEST(LevelSummary, SumsTheRunsUpAndTellsWhatCannotBeWonOrLastsTooLong) {
  report::LevelSummary level;
  level.level = 3;
  for (const auto& [seed, won, seconds, kills] :
       std::vector<std::tuple<int, bool, double, int>>{{1, true, 30.0, 10}, {2, false, 5.0, 2}, {3, true, 40.0, 12}}) {
    report::RunRecord r;
    r.level = 3;
    r.seed = static_cast<std::uint64_t>(seed);
    r.won = won;
    r.gameSeconds = seconds;
    r.kills = kills;
    // Kept one below the kills so that a best combo of 11 cannot be confused with the highest kill
    // count, 12.
    r.bestCombo = kills - 1;
    if (!won) {
      r.end = MapPoint{1.0f, 2.0f};
      r.killedBy = "enemy Enemy_2";
    }
    level.runs.push_back(r);
  }
  // A run whose worker died counts as a loss but not as an ended run, and it has no place on the
  // map.
  level.runs.push_back(report::FailedRun(3, 4, "the worker was killed by signal 9 (Killed)"));
  report::Summarise(level);
  EXPECT_EQ(level.wins, 2);
  EXPECT_EQ(level.ended, 3);
  // The ended runs took 5, 30 and 40 s, so the middle one is 30.
  EXPECT_DOUBLE_EQ(level.medianSeconds, 30.0);
  EXPECT_DOUBLE_EQ(level.minSeconds, 5.0);
  EXPECT_DOUBLE_EQ(level.maxSeconds, 40.0);
  EXPECT_DOUBLE_EQ(level.medianKills, 10.0);
  EXPECT_EQ(level.bestCombo, 11);
  ASSERT_EQ(level.losses.size(), 2u);
  EXPECT_EQ(level.losses[0].cause, "enemy Enemy_2");
  EXPECT_FALSE(level.losses[1].at.has_value());
  // One short run of 5 s does not put the level outside the duration; level 5 below, with every
  // run at 12 s, is outside.
  EXPECT_FALSE(level.OutsideDuration());

  report::LevelReport made;
  made.levels.push_back(level);
  report::LevelSummary never;
  never.level = 4;
  never.runs.push_back(report::FailedRun(4, 1, "the worker ended with exit status 1"));
  report::Summarise(never);
  made.levels.push_back(never);
  report::LevelSummary quick = level;
  quick.level = 5;
  for (auto& r : quick.runs) r.gameSeconds = 12.0;
  // The copy still carries the figures of level 3, so it is summarised again after its times
  // change.
  report::Summarise(quick);
  made.levels.push_back(quick);
  // Level 4 has only a failed run, so it was never won; it is not listed for its duration as well.
  EXPECT_EQ(made.Unwinnable(), std::vector<int>{4});
  EXPECT_EQ(made.OutsideDuration(), std::vector<int>{5});
  EXPECT_EQ(made.ExitStatus(), 1);
  const auto json = report::ToJson(made);
  EXPECT_EQ(json["levels_not_won"], nlohmann::json::array({4}));
  EXPECT_EQ(json["levels"][0]["wins"], 2);
  EXPECT_EQ(json["levels"][0]["lost_runs"][0]["cause"], "enemy Enemy_2");
  const std::string html = report::ReportHtml(made);
  EXPECT_NE(html.find("Levels the bot cannot win: 4"), std::string::npos);
  EXPECT_NE(html.find("game seconds (median): 5"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // Without level 4 the status drops to 0 although level 5 is still outside the duration: only
  // levels that were never won make the report fail.
  made.levels.erase(made.levels.begin() + 1);
  EXPECT_EQ(made.ExitStatus(), 0);
}

TEST(LevelReport, GroupsTheWinRateByTenLevelsForTheDifficultyCurve) {
  // 23 levels of two runs: the first ten always won, the next ten once, the last three never.
  report::LevelReport made;
  for (int level = 1; level <= 23; ++level) {
    report::LevelSummary l;
    l.level = level;
    const int wins = level <= 10 ? 2 : level <= 20 ? 1 : 0;
    for (int seed = 1; seed <= 2; ++seed) {
      report::RunRecord r;
      r.level = level;
      r.seed = static_cast<std::uint64_t>(seed);
      // With one win the first seed wins and the second loses; with two both win.
      r.won = seed <= wins;
      r.gameSeconds = 30.0;
      l.runs.push_back(r);
    }
    report::Summarise(l);
    made.levels.push_back(l);
  }
  const auto groups = made.ByGroups(10);
  // 23 levels in tens make three groups, the last a short one of levels 21 to 23 with 3 * 2 = 6
  // runs.
  ASSERT_EQ(groups.size(), 3u);
  for (const auto& [index, first, last, wins, runs] :
       std::vector<std::tuple<int, int, int, int, int>>{{0, 1, 10, 20, 20}, {1, 11, 20, 10, 20}, {2, 21, 23, 0, 6}}) {
    EXPECT_EQ(groups[index].firstLevel, first);
    EXPECT_EQ(groups[index].lastLevel, last);
    EXPECT_EQ(groups[index].wins, wins);
    EXPECT_EQ(groups[index].runs, runs);
  }
  EXPECT_DOUBLE_EQ(groups[1].Percent(), 50.0);
  EXPECT_TRUE(made.ByGroups(0).empty());
  // 10 * 2 + 10 * 1 + 3 * 0 = 30 wins in 23 * 2 = 46 runs.
  EXPECT_EQ(made.Overall().wins, 30);
  EXPECT_EQ(made.Overall().runs, 46);

  const auto json = report::ToJson(made);
  EXPECT_EQ(json["win_rate"]["wins"], 30);
  ASSERT_EQ(json["win_rate_by_ten_levels"].size(), 3u);
  EXPECT_EQ(json["win_rate_by_ten_levels"][1]["levels"], nlohmann::json::array({11, 20}));
  EXPECT_DOUBLE_EQ(json["win_rate_by_ten_levels"][1]["percent"].get<double>(), 50.0);
  const std::string html = report::ReportHtml(made);
  EXPECT_NE(html.find("win rate per ten levels"), std::string::npos);
  EXPECT_NE(html.find(">21-23<"), std::string::npos);
  EXPECT_NE(html.find("won 30 of 46 runs"), std::string::npos);
}

TEST(RunJson, RequestsAndRecordsTravelWholeAndBadOnesAreRefused) {
  report::RunRequest request;
  request.content = "/some where/content";
  request.level = 7;
  request.seed = 3;
  request.bot.gain = 12.5f;
  request.bot.aimError = 7.5f;
  report::RunRequest back;
  std::string why;
  ASSERT_TRUE(report::FromJson(report::ToJson(request), &back, &why)) << why;
  EXPECT_EQ(back.content, request.content);
  EXPECT_EQ(back.level, 7);
  EXPECT_EQ(back.seed, 3u);
  EXPECT_FLOAT_EQ(back.bot.gain, 12.5f);
  EXPECT_FLOAT_EQ(back.bot.aimError, 7.5f);
  // The reach was never set, so it has to come back as the default.
  EXPECT_FLOAT_EQ(back.bot.reach, bot::BotSettings{}.reach);

  // In order: not an object, no content, level 0, a negative seed, a gain that is text, and a
  // negative time limit.
  for (const char* bad :
       {R"([])", R"({"level":1,"seed":1})", R"({"content":"c","level":0,"seed":1})",
        R"({"content":"c","level":1,"seed":-1})", R"({"content":"c","level":1,"seed":1,"bot":{"gain":"x"}})",
        R"({"content":"c","level":1,"seed":1,"level_time_limit":-5})"}) {
    EXPECT_FALSE(report::FromJson(nlohmann::json::parse(bad), &back, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }

  report::RunRecord run;
  run.level = 2;
  run.seed = 9;
  run.gameSeconds = 1.5;
  run.kills = 4;
  run.weapon = "Sword";
  run.end = MapPoint{1.0f, -2.0f};
  run.killedBy = "enemy Enemy_9";
  run.path = {{0.0f, 0.0f}, {1.0f, -2.0f}};
  report::RunRecord read;
  ASSERT_TRUE(report::FromJson(report::ToJson(run), &read, &why)) << why;
  EXPECT_EQ(read.kills, 4);
  EXPECT_EQ(read.killedBy, "enemy Enemy_9");
  // Checked before the end is dereferenced below.
  ASSERT_TRUE(read.end.has_value());
  EXPECT_FLOAT_EQ(read.end->z, -2.0f);
  EXPECT_EQ(read.path.size(), 2u);
  // Level, seed and result alone do not make a record.
  EXPECT_FALSE(report::FromJson(nlohmann::json::parse(R"({"level":2,"seed":9,"won":false})"), &read, &why));

  // Written for people, a record reads back the same, its path on one line.
  const nlohmann::json json{{"runs", nlohmann::json::array({report::ToJson(run)})}, {"seeds", {1, 2}}};
  const std::string text = report::ReadableJson(json);
  EXPECT_EQ(nlohmann::json::parse(text), json);
  EXPECT_NE(text.find("\"path\": [[0.0,0.0],[1.0,-2.0]]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"seeds\": [1,2]"), std::string::npos) << text;
}

TEST(LevelList, ReadsNumbersAndRangesAndRefusesTheRest) {
  struct Case {
    const char* list;
    std::vector<int> levels;  // empty: refused
  };
  // Levels go up to 12 here, so 12 passes and 13 does not. "4,2,4" keeps the order of first
  // mention and drops the repeat; empty items, reversed ranges and a bare minus are refused.
  for (const Case& c : std::vector<Case>{{"1", {1}},
                                         {"1,3,5-7", {1, 3, 5, 6, 7}},
                                         {"4,2,4", {4, 2}},
                                         {"12", {12}},
                                         {"0", {}},
                                         {"13", {}},
                                         {"3-2", {}},
                                         {"1,,2", {}},
                                         {"1,", {}},
                                         {"a", {}},
                                         {"-1", {}},
                                         {"2-x", {}}}) {
    std::string why;
    const auto levels = report::ParseLevelList(c.list, 12, &why);
    if (c.levels.empty()) {
      EXPECT_FALSE(levels.has_value()) << c.list;
      EXPECT_FALSE(why.empty()) << c.list;
    } else {
      // Ends the whole test on failure, because the next line dereferences the result.
      ASSERT_TRUE(levels.has_value()) << c.list << ": " << why;
      EXPECT_EQ(*levels, c.levels) << c.list;
    }
  }
}

}  // namespace
