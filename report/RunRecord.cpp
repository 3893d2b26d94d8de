/*
 * Converts run records to JSON and back. The two directions share their key names and the point
 * format, and a failed run takes a short form in both. Reading checks a record fully before
 * handing it over.
 */
#include "report/RunRecord.h"

#include "report/Rounded.h"

namespace report {

namespace {

// A point is the pair [x, z]; 1.23456 is written as 1.235.
nlohmann::json PointJson(const MapPoint& p) { return nlohmann::json::array({Rounded(p.x), Rounded(p.z)}); }

// Leaves `out` untouched unless both entries are numbers.
bool ReadPoint(const nlohmann::json& j, MapPoint* out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out->x = j[0].get<float>();
  out->z = j[1].get<float>();
  return true;
}

}  // namespace

nlohmann::json ToJson(const RunRecord& r) {
  nlohmann::json out{{"level", r.level}, {"seed", r.seed}, {"won", r.won}};
  // A failed run has no figures worth writing, so it ends here with its reason.
  if (r.failed) {
    out["failed"] = true;
    out["failure"] = r.failure;
    return out;
  }
  out["game_seconds"] = Rounded(r.gameSeconds);
  out["kills"] = r.kills;
  out["best_combo"] = r.bestCombo;
  out["coins"] = r.coins;
  out["enemies_placed"] = r.enemiesPlaced;
  out["enemies_spawned"] = r.enemiesSpawned;
  out["weapon"] = r.weapon;
  // The end and the killer are written only when known, and FromJson treats both keys as optional.
  if (r.end) out["end"] = PointJson(*r.end);
  if (!r.killedBy.empty()) out["killed_by"] = r.killedBy;
  nlohmann::json path = nlohmann::json::array();
  for (const MapPoint& p : r.path) path.push_back(PointJson(p));
  out["path"] = std::move(path);
  return out;
}

bool FromJson(const nlohmann::json& j, RunRecord* out, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!j.is_object()) return fail("a run record is a JSON object");
  // Filled apart and moved out at the end, so a record refused halfway leaves the caller's
  // untouched.
  RunRecord r;
  // at() throws on a missing key and get() on a wrong type; the catch below turns both into an
  // error text.
  try {
    r.level = j.at("level").get<int>();
    r.seed = j.at("seed").get<std::uint64_t>();
    r.won = j.at("won").get<bool>();
    // Has to come before the figures, which the short form lacks and at() would refuse.
    if (j.value("failed", false)) {
      r.failed = true;
      r.failure = j.value("failure", std::string("the run failed"));
      *out = std::move(r);
      return true;
    }
    r.gameSeconds = j.at("game_seconds").get<double>();
    r.kills = j.at("kills").get<int>();
    r.bestCombo = j.at("best_combo").get<int>();
    r.coins = j.at("coins").get<int>();
    r.enemiesPlaced = j.at("enemies_placed").get<int>();
    r.enemiesSpawned = j.at("enemies_spawned").get<int>();
    r.weapon = j.at("weapon").get<std::string>();
    if (j.contains("end")) {
      MapPoint p;
      if (!ReadPoint(j["end"], &p)) return fail("the run record's end is not a point");
      r.end = p;
    }
    r.killedBy = j.value("killed_by", std::string());
    for (const auto& p : j.at("path")) {
      MapPoint point;
      if (!ReadPoint(p, &point)) return fail("the run record's path holds something that is not a point");
      r.path.push_back(point);
    }
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("the run record is incomplete: ") + e.what());
  }
  *out = std::move(r);
  return true;
}

// Won stays false and the figures keep their zeros.
RunRecord FailedRun(int level, std::uint64_t seed, std::string why) {
  RunRecord r;
  r.level = level;
  r.seed = seed;
  r.failed = true;
  r.failure = std::move(why);
  return r;
}

}  // namespace report
