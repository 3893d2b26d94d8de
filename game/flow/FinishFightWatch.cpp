/*
 * Begin records the bounds of the level's fixed solid colliders, and Look tests the spawners'
 * living enemies against them. Begin comes first and clears what an earlier fight left. Both calls
 * must take `now` from the same clock.
 */
#include "game/flow/FinishFightWatch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"

void FinishFightWatch::Begin(engine::Engine& engine, engine::Scene level,
                             const std::vector<engine::Ref<FinishSpawner>>& spawners, double now) {
  ground_.clear();
  sources_.clear();
  watched_.clear();
  nextLook_ = now;
  for (engine::Collider* c : engine.FindObjectsOfType<engine::Collider>()) {
    const engine::GameObject& go = *c->gameObject();
    if (!(go.Scene() == level) || c->IsTrigger()) continue;
    // The boxes are measured only once, so colliders that a body or an enemy can move are left
    // out.
    if (go.GetComponentInParent<engine::Rigidbody>() || go.GetComponentInParent<EnemyBrain>()) continue;
    const engine::Bounds b = c->WorldBounds();
    // The first box seeds both extremes, so values from an earlier level cannot widen the range.
    if (ground_.empty()) {
      lowest_ = b.min.y;
      top_ = b.max.y;
    }
    lowest_ = std::min(lowest_, b.min.y);
    top_ = std::max(top_, b.max.y);
    ground_.push_back(b);
  }
  for (const auto& spawner : spawners) {
    if (spawner) sources_.push_back(Source{spawner, 0});
  }
}

bool FinishFightWatch::OffTheGround(const engine::Vec3& p) const {
  if (ground_.empty() || !(p.y < top_ - kEdgeMargin)) return false;
  // Height is ignored here: an enemy under a floor counts as over it and is left to the fall and
  // stuck rules.
  for (const engine::Bounds& b : ground_) {
    if (p.x >= b.min.x - kEdgeMargin && p.x <= b.max.x + kEdgeMargin && p.z >= b.min.z - kEdgeMargin &&
        p.z <= b.max.z + kEdgeMargin)
      return false;
  }
  return true;
}

std::vector<FinishFightWatch::Verdict> FinishFightWatch::Look(double now) {
  std::vector<Verdict> out;
  if (now < nextLook_) return out;
  nextLook_ = now + kLookInterval;
  for (Source& source : sources_) {
    FinishSpawner* spawner = source.spawner.Get();
    if (!spawner) continue;
    const auto& spawned = spawner->Enemies();
    // The index resumes where the last look stopped, so each entry is taken up once; an empty one
    // is passed over for good.
    for (; source.adopted < spawned.size(); ++source.adopted) {
      if (EnemyBrain* brain = spawned[source.adopted].Get())
        watched_.push_back(Watched{spawned[source.adopted], brain->transform().Position(), now});
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < watched_.size(); ++i) {
    Watched& w = watched_[i];
    EnemyBrain* brain = w.enemy.Get();
    // Dead (counted by its death) or gone: nothing more to watch.
    if (!brain || brain->IsDestroyed() || brain->IsDead()) continue;
    const engine::Vec3 p = brain->transform().Position();
    std::optional<Reason> reason;
    // NaN fails every comparison below and would otherwise pass as an enemy standing still.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      reason = Reason::OffTheGround;
    } else if (!ground_.empty() && p.y < lowest_ - kFallDepth) {
      // Tested before the edge rule, so an enemy that meets both is reported as fallen.
      reason = Reason::Fell;
    } else if (OffTheGround(p)) {
      reason = Reason::OffTheGround;
    } else if (glm::length(p - w.anchor) >= kStuckDistance) {
      // Distance is measured from the anchor, not the last look, so slow movement adds up: at 0.03
      // m a look, the fourth look restarts the clock.
      w.anchor = p;
      w.since = now;
    } else if (now - w.since >= kStuckSeconds) {
      reason = Reason::Stuck;
    }
    if (reason) {
      out.push_back(Verdict{w.enemy, *reason});
      // Skipping the keep step drops the enemy from the list, which is why it is not named again.
      continue;
    }
    if (kept != i) watched_[kept] = w;
    ++kept;
  }
  watched_.resize(kept);
  return out;
}

// The figures in these texts are written by hand and must follow the constants in the header.
std::string FinishFightWatch::Describe(Reason reason) {
  switch (reason) {
    case Reason::Fell:
      return "it fell more than 5 m below the track";
    case Reason::OffTheGround:
      return "it is off the track and the arena";
    case Reason::Stuck:
      return "it has moved less than 0.1 m in 10 s";
  }
  return "";
}
