#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "report/MapPoint.h"

namespace report {

// A box seen from above: its four ground corners, in order round the box.
using MapQuad = std::array<MapPoint, 4>;

struct MapTurnPad {
  MapQuad area;
  std::string side;  // "Right" or "Left"
};

struct MapEnemy {
  std::string name;
  MapPoint at;
  float triggerDistance = 0.0f;  // it closes in on a hero this near
};

// Where everything of a level stands before it is played, as its content places it.
struct LevelLayout {
  std::string scene;
  std::string weapon;
  MapPoint start;                     // the hero's start
  MapPoint startForward{0.0f, 1.0f};  // the way he runs from there
  std::vector<MapQuad> track;
  std::vector<MapTurnPad> turnPads;
  std::vector<MapQuad> walls;
  std::vector<MapQuad> killZones;
  std::vector<MapQuad> finish;
  std::vector<MapEnemy> enemies;  // placed in the level
  std::vector<MapPoint> spawners;
};

// Builds level `number` (as players count, from 1) of the content in an engine of its own, without
// playing it, and reads its layout. Nothing when the level cannot be built (`error` says why).
std::optional<LevelLayout> ReadLevelLayout(const std::string& content, int number, std::string* error);

// How many levels the content has (its scene list less the main scene); -1 with `error` set when the
// list cannot be read.
int ContentLevelCount(const std::string& content, std::string* error);

nlohmann::json ToJson(const LevelLayout& layout);

}  // namespace report
