#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Engine;
}
class EnemyBrain;
class FinishSpawner;

// Keeps a finish fight winnable. The fight awaits one death for every enemy the spawners were asked
// for, and an enemy that can no longer reach the hero nor be reached by his weapon would hold it for
// ever. The watch looks at every spawned enemy that is still alive and names those that
//   - have fallen more than 5 m below the lowest point of the level's ground (its track and arena),
//   - stand off the ground (beyond the edge of every piece of it) and below its top, or
//   - have moved less than 0.1 m in the last 10 s (walled, wedged, held under the floor).
// The level controller counts each one it names as dead, without coins or combo (see LevelController).
class FinishFightWatch {
 public:
  static constexpr float kFallDepth = 5.0f;
  static constexpr float kStuckDistance = 0.1f;
  static constexpr double kStuckSeconds = 10.0;
  // An enemy this far beyond the edge of the ground stands on nothing.
  static constexpr float kEdgeMargin = 1.0f;
  // The watch looks this often, in game seconds: its rules are about seconds, not steps.
  static constexpr double kLookInterval = 0.5;

  enum class Reason { Fell, OffTheGround, Stuck };
  struct Verdict {
    engine::Ref<EnemyBrain> enemy;
    Reason reason = Reason::Stuck;
  };

  // Takes the ground of `level` (its solid colliders that no body carries) and the spawners to watch.
  void Begin(engine::Engine& engine, engine::Scene level, const std::vector<engine::Ref<FinishSpawner>>& spawners,
             double now);
  // The enemies found unreachable at `now` (each named once). Looks only every kLookInterval seconds.
  std::vector<Verdict> Look(double now);

  // What a verdict's reason says in a log line.
  static std::string Describe(Reason reason);

  bool HasGround() const { return !ground_.empty(); }
  float GroundLowest() const { return lowest_; }

 private:
  struct Watched {
    engine::Ref<EnemyBrain> enemy;
    engine::Vec3 anchor{0.0f};  // where it was when it last moved 0.1 m
    double since = 0.0;         // and when
  };
  struct Source {
    engine::Ref<FinishSpawner> spawner;
    size_t adopted = 0;  // of its spawned enemies, those already watched
  };

  bool OffTheGround(const engine::Vec3& p) const;

  std::vector<engine::Bounds> ground_;
  float lowest_ = 0.0f;
  float top_ = 0.0f;
  std::vector<Source> sources_;
  std::vector<Watched> watched_;
  double nextLook_ = 0.0;
};
