#include "report/LevelRun.h"

#include <glm/geometric.hpp>
#include <limits>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"
#include "game/flow/LevelController.h"
#include "report/WeaponName.h"

namespace report {

namespace {

// The path keeps a point each time the hero has gone this far from the last one.
constexpr float kPathStep = 1.0f;

MapPoint Ground(const engine::Vec3& p) { return {p.x, p.z}; }

// Watches the level as it is played: the hero's path and what the level holds.
class RunWatch {
 public:
  void Frame() {
    LevelController* level = LevelController::Instance();
    if (!level || !level->Player()) return;
    level_ = level;
    const MapPoint at = Ground(level->Player()->transform().Position());
    if (path_.empty() || glm::length(glm::vec2(at.x - path_.back().x, at.z - path_.back().z)) >= kPathStep) {
      path_.push_back(at);
    }
  }

  // What the record says about the level and the hero once the run has ended.
  void Fill(engine::Engine& engine, RunRecord& r) const {
    r.path = path_;
    LevelController* level = level_.Get();
    if (!level) return;
    r.weapon = WeaponName(level->Weapon());
    r.enemiesPlaced = static_cast<int>(level->_enemies.size());
    for (const auto& spawner : level->_spawners) {
      if (FinishSpawner* s = spawner.Get()) r.enemiesSpawned += static_cast<int>(s->Enemies().size());
    }
    if (r.won || !level->Player()) return;
    const engine::Vec3 hero = level->Player()->transform().Position();
    r.end = Ground(hero);
    r.path.push_back(*r.end);
    // The hero dies when a living enemy touches him: the nearest one did it.
    float nearest = std::numeric_limits<float>::max();
    for (EnemyBrain* enemy : engine.FindObjectsOfType<EnemyBrain>()) {
      if (enemy->IsDead()) continue;
      const float d = glm::length(enemy->transform().Position() - hero);
      if (d < nearest) {
        nearest = d;
        r.killedBy = "enemy " + enemy->gameObject()->Name();
      }
    }
  }

 private:
  engine::Ref<LevelController> level_;
  std::vector<MapPoint> path_;
};

}  // namespace

RunRecord PlayLevelRun(const RunRequest& request) {
  bot::SessionOptions options;
  options.content = request.content;
  options.seed = request.seed;
  options.startLevel = request.level;
  options.levelTimeLimit = request.levelTimeLimit;
  options.bot = request.bot;
  // No data folder: the profile lives in memory and is gone with the run.
  options.dataFolder.clear();
  options.ads.seed = request.seed;
  RunWatch watch;
  options.onFrame = [&watch] { watch.Frame(); };
  bot::BotSession play(options);
  std::string error;
  if (!play.Boot(&error)) return FailedRun(request.level, request.seed, error);
  const bool ended = play.PlayLevels(1);
  RunRecord r;
  r.level = request.level;
  r.seed = request.seed;
  if (!ended) {
    if (play.Stopped() != bot::BotStop::LevelTimeLimit) {
      return FailedRun(request.level, request.seed,
                       play.Stopped() == bot::BotStop::SceneNotBuilt ? play.SceneError() : "the run was stopped");
    }
    r.gameSeconds = request.levelTimeLimit;
    watch.Fill(play.Engine(), r);
    r.killedBy = "the time limit (the level did not end within " +
                 std::to_string(static_cast<int>(request.levelTimeLimit)) + " game seconds)";
    return r;
  }
  const bot::LevelResult& result = play.Results().back();
  r.won = result.won;
  r.gameSeconds = result.gameSeconds;
  r.kills = result.kills;
  r.bestCombo = result.bestCombo;
  r.coins = result.coinsEarned;
  watch.Fill(play.Engine(), r);
  return r;
}

}  // namespace report
