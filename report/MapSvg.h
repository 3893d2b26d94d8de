#pragma once

#include <string>

#include "report/LevelReport.h"
#include "report/MapTransform.h"

namespace report {

// The transform that fits a level's layout and its runs' paths into the map.
MapTransform LevelMapTransform(const LevelSummary& level);

// A level's map as an inline SVG, top-down: the track, turn pads (marked with the side they turn to),
// walls, kill zones, placed enemies with their trigger circles, the finish and its spawners, the hero's
// start, the bot's paths (won runs green, lost ones orange) and a cross where each lost run ended.
// Every kind of object carries its class ("track", "turn-pad", "wall", "kill-zone", "enemy", "trigger",
// "finish", "spawner", "start", "path", "lost").
std::string MapSvg(const LevelSummary& level);

}  // namespace report
