/*
 * Builds the page from top to bottom by appending to one string: the record, the verdicts, the
 * charts, the level table and then a section with a map for each level. The figures come ready
 * from the LevelSummary objects, so Summarise must have run on them. Texts such as scene names,
 * causes and errors go through Escape where they are inserted, because Row and the string joins
 * add what they get as markup. Everything about the human-like model appears only when the record
 * holds its settings.
 */
#include "report/ReportHtml.h"

#include "report/BarChart.h"
#include "report/MapSvg.h"
#include "report/RunRequest.h"
#include "report/SvgText.h"

namespace report {

namespace {

// The map classes named here have to match those MapSvg gives its shapes, or the shapes lose their
// colours. Legend repeats the colours as literals, so a change to one belongs in both places.
// `page-break-inside: avoid` asks the browser to keep a level's map and figures on one printed
// page.
constexpr const char* kStyle = R"(
body { font: 14px/1.4 sans-serif; color: #222; margin: 24px; max-width: 1100px; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; } h3 { font-size: 16px; }
table { border-collapse: collapse; margin: 8px 0; } td, th { border: 1px solid #bbb; padding: 3px 7px; text-align: right; }
th { background: #eee; } td.name, th.name { text-align: left; }
.bad { color: #b00020; font-weight: bold; } .ok { color: #1b7a1b; }
.record td { text-align: left; } .charts svg { margin: 6px 18px 6px 0; }
section.level { page-break-inside: avoid; border-top: 1px solid #ccc; margin-top: 18px; }
.level-body { display: flex; flex-wrap: wrap; gap: 18px; align-items: flex-start; }
svg text { font: 11px sans-serif; fill: #222; }
svg .title { font-weight: bold; } svg .label, svg .value, svg .turn-side { text-anchor: middle; } svg .scale { text-anchor: end; }
svg .bar { fill: #4a78c2; } svg .range { stroke: #222; stroke-width: 1.5; fill: none; }
svg .axis { stroke: #222; } svg .guide { stroke: #b00020; stroke-dasharray: 4 3; }
svg .track { fill: #d6d6d6; stroke: #999; stroke-width: 0.5; }
svg .turn-pad { fill: #8ab6f0; stroke: #2f62a8; } svg .turn-side { font-weight: bold; fill: #0d2f66; }
svg .wall { fill: #7a5530; } svg .kill-zone { fill: #e5484d; fill-opacity: 0.55; stroke: #a0141a; }
svg .finish { fill: #222; fill-opacity: 0.35; stroke: #000; } svg .spawner { fill: #8e44ad; }
svg .enemy { fill: #c0392b; } svg .trigger { fill: none; stroke: #c0392b; stroke-opacity: 0.35; stroke-dasharray: 3 3; }
svg .start { fill: #1b7a1b; } svg .path { fill: none; stroke-width: 1.5; stroke-opacity: 0.8; }
svg .path.won { stroke: #2e9e44; } svg .path.lost { stroke: #e67e22; } svg .lost path { stroke: #000; stroke-width: 2.5; }
.legend span { display: inline-block; margin-right: 12px; } .swatch { display: inline-block; width: 12px; height: 12px; vertical-align: middle; margin-right: 4px; }
@media print { body { margin: 0; } a { color: inherit; } }
)";

// An empty `out` marks the first number, which gets no comma: 3 and 7 become "3, 7". An empty list
// gives an empty string, so the callers test for that first and print another sentence.
std::string Levels(const std::vector<int>& levels) {
  std::string out;
  for (int l : levels) out += (out.empty() ? "" : ", ") + std::to_string(l);
  return out;
}

// Cells go in unescaped, since some hold links or spans; the caller escapes plain text. The first
// two columns get the class `name`, which aligns them left, so reordering columns changes which
// ones are aligned that way.
std::string Row(const std::vector<std::string>& cells, bool header = false) {
  const char* tag = header ? "th" : "td";
  std::string out = "<tr>";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    out += std::string("<") + tag + (i < 2 ? " class=\"name\"" : "") + ">" + cells[i] + "</" + tag + ">";
  }
  return out + "</tr>\n";
}

// The median comes first, then the range in brackets. The dash keeps a level with no ended run
// apart from one that really took 0 seconds, as the stored figures are 0 in that case.
std::string Seconds(const LevelSummary& l) {
  if (l.ended == 0) return "-";
  return Num(l.medianSeconds) + " (" + Num(l.minSeconds) + " to " + Num(l.maxSeconds) + ")";
}

// The finish swatch is a plain grey, #555, while the stylesheet draws the finish as #222 at 35 %
// opacity; the other swatches use the fill or stroke colour of their shape. `what` is inserted as
// markup, which is why the cross can be written as an entity.
std::string Legend() {
  auto item = [](const char* color, const char* what) {
    return std::string("<span><i class=\"swatch\" style=\"background:") + color + "\"></i>" + what + "</span>";
  };
  return "<p class=\"legend\">" + item("#d6d6d6", "track") + item("#8ab6f0", "turn pad (R/L: its side)") +
         item("#7a5530", "wall") + item("#e5484d", "kill zone") + item("#c0392b", "placed enemy, dashed: trigger") +
         item("#555", "finish") + item("#8e44ad", "spawner") + item("#1b7a1b", "hero's start") +
         item("#2e9e44", "path of a won run") + item("#e67e22", "path of a lost run") +
         item("#000", "&#215; where a lost run ended") + "</p>\n";
}

}  // namespace

std::string ReportHtml(const LevelReport& report) {
  const ReportRecord& rec = report.record;
  std::string seeds;
  for (auto s : rec.seeds) seeds += (seeds.empty() ? "" : ", ") + std::to_string(s);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>swingrun level "
      "report</title>\n<style>";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n<h1>swingrun level report</h1>\n";
  html += "<table class=\"record\">\n";
  html += "<tr><th class=\"name\">version</th><td>" + Escape(rec.version) + "</td></tr>\n";
  html += "<tr><th class=\"name\">content</th><td>" + Escape(rec.content) + "</td></tr>\n";
  html += "<tr><th class=\"name\">content checksum</th><td>" + Escape(rec.contentChecksum) + "</td></tr>\n";
  html += "<tr><th class=\"name\">seeds</th><td>" + seeds +
          " (one run of each level per seed, from a fresh profile)</td></tr>\n";
  std::string bot;
  // The JSON needs a name of its own: `items()` only refers to it, and a temporary made inside the
  // loop header could be destroyed before the first pass.
  const nlohmann::json settings = ToJson(rec.bot);
  // `dump()` writes each value as JSON, so a text would keep its quotes; the finished line is
  // escaped as a whole below.
  for (const auto& [name, value] : settings.items()) bot += (bot.empty() ? "" : ", ") + name + " " + value.dump();
  html += "<tr><th class=\"name\">bot settings</th><td>" + Escape(bot) + "</td></tr>\n";
  if (rec.humanLike) {
    std::string human;
    const nlohmann::json humanSettings = ToJson(*rec.humanLike);
    for (const auto& [name, value] : humanSettings.items())
      human += (human.empty() ? "" : ", ") + name + " " + value.dump();
    html += "<tr><th class=\"name\">human-like model</th><td>" + Escape(human) + "</td></tr>\n";
  }
  html += "<tr><th class=\"name\">level time limit</th><td>" + Num(rec.levelTimeLimit) + " game s</td></tr>\n";
  html += "</table>\n";

  const auto unwinnable = report.Unwinnable();
  const auto outside = report.OutsideDuration();
  const WinRate overall = report.Overall();
  // "Runs each" is the number of seeds, while the totals count the records themselves, failed ones
  // included. With 20 levels and 5 seeds, the bot's total is 100 runs.
  html += "<h2>Overall</h2>\n<p>" + std::to_string(report.levels.size()) + " levels, " +
          std::to_string(rec.seeds.size()) + " runs each; the bot won " + std::to_string(overall.wins) + " of " +
          std::to_string(overall.runs) + " runs (" + Num(overall.Percent()) + " %)" +
          (rec.humanLike
               ? ", the human-like model " + std::to_string(report.Overall(true).wins) + " of " +
                     std::to_string(report.Overall(true).runs) + " (" + Num(report.Overall(true).Percent()) + " %)"
               : std::string()) +
          ".</p>\n";
  html += unwinnable.empty() ? "<p class=\"ok\">The bot won every level at least once.</p>\n"
                             : "<p class=\"bad\">Levels the bot cannot win: " + Levels(unwinnable) + "</p>\n";
  // A level with no ended run is not named here, having no median; it shows up in the line above
  // among those the bot cannot win.
  html += outside.empty() ? "<p class=\"ok\">Every level lasts " + Num(kShortestLevel) + " to " + Num(kLongestLevel) +
                                " game seconds (median).</p>\n"
                          : "<p class=\"bad\">Levels outside " + Num(kShortestLevel) + " to " + Num(kLongestLevel) +
                                " game seconds (median): " + Levels(outside) + "</p>\n";

  BarChart wins{"win rate per level", "%", {}, 100.0, {}};
  // Only this chart is given the two duration limits, the same constants OutsideDuration tests
  // against, so chart and verdict agree.
  BarChart seconds{"game seconds per level (median, bar: range)", " s", {}, 0.0, {kShortestLevel, kLongestLevel}};
  BarChart kills{"kills per level (median)", "", {}, 0.0, {}};
  BarChart curve{"win rate per ten levels", "%", {}, 100.0, {}};
  // Labels join the first and last level number of a group: levels 1 to 21 give "1-10", "11-20"
  // and "21-21".
  for (const WinRate& group : report.ByGroups(kCurveGroup)) {
    curve.bars.push_back({std::to_string(group.firstLevel) + "-" + std::to_string(group.lastLevel), group.Percent(),
                          std::nullopt, std::nullopt});
  }
  BarChart humanWins{"human-like model: win rate per level", "%", {}, 100.0, {}};
  BarChart humanCurve{"human-like model: win rate per ten levels", "%", {}, 100.0, {}};
  for (const WinRate& group : report.ByGroups(kCurveGroup, true)) {
    humanCurve.bars.push_back({std::to_string(group.firstLevel) + "-" + std::to_string(group.lastLevel),
                               group.Percent(), std::nullopt, std::nullopt});
  }
  // One pass fills four charts, so their bars share the order of the level list and the same
  // labels.
  for (const LevelSummary& l : report.levels) {
    const std::string label = std::to_string(l.level);
    const double runs = static_cast<double>(l.runs.size());
    // Failed runs stay in the divisor, as in WinRate, so 4 wins in 5 runs draw a bar of 80 even if
    // the fifth gave no result. A level without runs gets 0 instead of a division by zero.
    wins.bars.push_back({label, runs > 0 ? 100.0 * l.wins / runs : 0.0, std::nullopt, std::nullopt});
    // Only these bars carry a lowest and highest value, for the range; the others pass none.
    seconds.bars.push_back({label, l.medianSeconds, l.minSeconds, l.maxSeconds});
    kills.bars.push_back({label, l.medianKills, std::nullopt, std::nullopt});
    const double human = static_cast<double>(l.humanRuns.size());
    // Filled even without a human-like model, in which case each bar is 0 and the chart is left
    // out of the page below.
    humanWins.bars.push_back({label, human > 0 ? 100.0 * l.humanWins / human : 0.0, std::nullopt, std::nullopt});
  }
  html += "<div class=\"charts\">\n" + curve.Svg() + wins.Svg() +
          (rec.humanLike ? humanCurve.Svg() + humanWins.Svg() : std::string()) + seconds.Svg() + kills.Svg() +
          "</div>\n";

  html += "<h2>Levels</h2>\n<table class=\"levels\">\n";
  std::vector<std::string> head{"level",          "scene",           "weapon",     "wins",
                                "game seconds",   "kills",           "best combo", "coins",
                                "enemies placed", "enemies spawned", "lost runs"};
  // Index 4 is the place right after "wins". The cells of each row are inserted at the same index
  // below; if the two differ, the figures stand under the wrong headings.
  if (rec.humanLike) head.insert(head.begin() + 4, "wins, human-like");
  html += Row(head, true);
  for (const LevelSummary& l : report.levels) {
    // The opening and closing tags hang on the same condition, so the span is balanced either way.
    const std::string winsCell = (l.Winnable() ? "" : std::string("<span class=\"bad\">")) + std::to_string(l.wins) +
                                 " of " + std::to_string(l.runs.size()) + (l.Winnable() ? "" : "</span>");
    // The order must follow `head`. The link in the first cell leads to the section whose id is
    // built from the same level number under "Maps", so both have to keep the form `level-7`.
    std::vector<std::string> cells{
        "<a href=\"#level-" + std::to_string(l.level) + "\">" + std::to_string(l.level) + "</a>",
        Escape(l.scene),
        Escape(l.weapon),
        winsCell,
        l.OutsideDuration() ? "<span class=\"bad\">" + Seconds(l) + "</span>" : Seconds(l),
        Num(l.medianKills),
        std::to_string(l.bestCombo),
        Num(l.medianCoins),
        std::to_string(l.enemiesPlaced),
        Num(l.medianSpawned),
        std::to_string(l.losses.size())};
    if (rec.humanLike)
      cells.insert(cells.begin() + 4, std::to_string(l.humanWins) + " of " + std::to_string(l.humanRuns.size()));
    html += Row(cells);
  }
  html += "</table>\n";

  html += "<h2>Maps</h2>\n" + Legend();
  for (const LevelSummary& l : report.levels) {
    html += "<section class=\"level\" id=\"level-" + std::to_string(l.level) + "\">\n<h3>Level " +
            std::to_string(l.level) + ": " + Escape(l.scene) + " (" + Escape(l.weapon) + ")</h3>\n";
    html += "<div class=\"level-body\">\n";
    // MapSvg is called only when there is a layout; otherwise the reason takes its place, and the
    // figures beside it are still printed.
    html += l.layout ? MapSvg(l) : "<p class=\"bad\">No map: " + Escape(l.layoutError) + "</p>\n";
    html += "<div>\n<p>Won " + std::to_string(l.wins) + " of " + std::to_string(l.runs.size()) +
            " runs; game seconds " + Seconds(l) + "; kills " + Num(l.medianKills) + "; best combo " +
            std::to_string(l.bestCombo) + "; coins " + Num(l.medianCoins) + "; enemies placed " +
            std::to_string(l.enemiesPlaced) + ", spawned " + Num(l.medianSpawned) + ".</p>\n";
    // Lists the bot's losses only, as Summarise records no others. A level won in every run has no
    // table.
    if (!l.losses.empty()) {
      html += "<table class=\"losses\">\n" + Row({"seed", "where (x, z)", "what ended it"}, true);
      for (const LostRun& lost : l.losses) {
        // A run that gave no result has no place, so its cell shows a dash and the cause tells why
        // it failed.
        html += Row(
            {std::to_string(lost.seed), lost.at ? Num(lost.at->x) + ", " + Num(lost.at->z) : "-", Escape(lost.cause)});
      }
      html += "</table>\n";
    }
    html += "</div>\n</div>\n</section>\n";
  }
  return html + "</body>\n</html>\n";
}

}  // namespace report
