#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/Template.h"

namespace engine {

class Engine;

// Reuses effect instances instead of making and destroying them: `engine.GetSystem<EffectPool>()`.
//
// Spawn places an instance of a template at a world position and rotation with no parent: an inactive
// pooled instance of the same template when there is one (it is reactivated, so its components see
// OnEnable again), else a new one. Despawn hands an instance back, at once or after a delay of game
// time (checked at the end of each frame): it is deactivated and kept for the next Spawn. Instances
// are told apart by the template they came from (the template object itself, which content keeps
// alive). An instance destroyed by anyone else simply leaves the pool. Spawning from a warm pool and
// handing back allocate nothing.
class EffectPool final : public System {
 public:
  explicit EffectPool(Engine& engine);

  GameObject& Spawn(const Template& tmpl, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0));
  // False when `instance` did not come from this pool or is already handed back.
  bool Despawn(GameObject& instance, float delay = 0.0f);

  // Makes inactive instances ahead of time so the first spawns need no instantiation.
  void Prewarm(const Template& tmpl, int count);

  // Instances of `tmpl` waiting for reuse / out in the scene.
  int PooledCount(const Template& tmpl) const;
  int SpawnedCount(const Template& tmpl) const;

  void EndOfFrame() override;
  void Shutdown() override { entries_.clear(); }

 private:
  struct Entry {
    const Template* tmpl = nullptr;
    Ref<GameObject> object;
    bool inUse = false;
    bool despawnPending = false;
    double despawnAt = 0.0;
  };

  Entry* Find(const GameObject& instance);
  void HandBack(Entry& e);
  void DropDead();

  Engine& engine_;
  std::vector<Entry> entries_;
  size_t pending_ = 0;
};

}  // namespace engine
