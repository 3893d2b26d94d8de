#pragma once

#include <string>

#include "report/LevelReport.h"

namespace report {

// The report as one self-contained HTML page that needs no script: what it was made from, the levels
// the bot cannot win and those outside the planned duration, charts of win rate, duration and kills
// over the level list, a table of every level, and each level's map with its figures.
std::string ReportHtml(const LevelReport& report);

}  // namespace report
