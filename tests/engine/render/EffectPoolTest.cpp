/*
 * Checks the effect pool: spawning, handing back at once or after a delay, reuse, and objects
 * destroyed from outside. The fixture builds an engine, takes its pool and prepares two templates
 * that act as separate pool keys. Tests with a delay move time on through RunSeconds, so a
 * hand-back comes due as the engine runs. Comparing addresses shows whether an instance was
 * reused.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/EffectPool.h"
#include "engine/render/ParticleSystem.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EffectPoolTest : public ::testing::Test {
 protected:
  EffectPoolTest() {
    engine::ComponentRecipe recipe;
    recipe.type = "ParticleSystem";
    recipe.create = [](engine::GameObject& go) -> engine::Component& {
      auto& ps = go.AddComponent<engine::ParticleSystem>();
      // One burst of 4 at 0 s and no steady rate give exactly 4 particles on a start, so living
      // particles left over from an earlier use would show up as a count of 8.
      ps.Emission().bursts = {{0.0f, 4}};
      ps.Emission().rateOverTime = 0.0f;
      return ps;
    };
    puff.Root().components.push_back(recipe);
  }
  engine::Engine e;
  // Bound from e, so e must stay declared above it; members are initialised in declaration order.
  engine::EffectPool& pool = e.GetSystem<engine::EffectPool>();
  engine::Template puff{"StepPuff"};
  engine::Template hit{"HitEffect"};
};

TEST_F(EffectPoolTest, SpawnsAtThePoseWithNoParentAndReusesWhatWasHandedBack) {
  auto& parent = e.CreateObject("hero");
  auto& first = pool.Spawn(puff, Vec3(1, 2, 3), engine::EulerToQuat(Vec3(0, 90, 0)));
  EXPECT_EQ(first.transform().Parent(), nullptr);
  EXPECT_EQ(first.transform().Position(), Vec3(1, 2, 3));
  first.transform().SetParent(&parent.transform());  // someone attached it meanwhile

  ASSERT_TRUE(pool.Despawn(first));
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(pool.PooledCount(puff), 1);
  EXPECT_FALSE(pool.Despawn(first));  // already back

  auto& again = pool.Spawn(puff, Vec3(5, 0, 0));
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.ActiveSelf());
  EXPECT_EQ(again.transform().Parent(), nullptr);
  EXPECT_EQ(again.transform().Position(), Vec3(5, 0, 0));
  EXPECT_EQ(again.GetComponent<engine::ParticleSystem>()->ParticleCount(), 4);  // played afresh

  auto& other = pool.Spawn(hit, Vec3(0));  // another template never takes this one's instances
  EXPECT_NE(&other, &first);
  auto& second = pool.Spawn(puff, Vec3(0));  // the first is out: a new one
  EXPECT_NE(&second, &first);
  EXPECT_EQ(pool.SpawnedCount(puff), 2);
}

TEST_F(EffectPoolTest, DelayedHandBackDeactivatesAfterTheDelay) {
  auto& fx = pool.Spawn(puff, Vec3(0));
  ASSERT_TRUE(pool.Despawn(fx, 2.0f));
  e.RunSeconds(1.9f, kFrame);
  EXPECT_TRUE(fx.ActiveSelf());
  e.RunSeconds(0.2f, kFrame);
  EXPECT_FALSE(fx.ActiveSelf());
  EXPECT_EQ(pool.PooledCount(puff), 1);
  EXPECT_EQ(&pool.Spawn(puff, Vec3(0)), &fx);
}

TEST_F(EffectPoolTest, SpawnBeforeADelayedHandBackCancelsNothingOfTheNewUse) {
  // Handed back late, then immediately respawned: the respawn must not be cut short by the old delay.
  auto& fx = pool.Spawn(puff, Vec3(0));
  pool.Despawn(fx, 1.0f);
  // The call before leaves a hand-back due at 1 s; this one returns the object now, so the old
  // delay must end with it. Running 1.5 s afterwards passes the old due time.
  pool.Despawn(fx);
  auto& reused = pool.Spawn(puff, Vec3(0));
  ASSERT_EQ(&reused, &fx);
  e.RunSeconds(1.5f, kFrame);
  EXPECT_TRUE(fx.ActiveSelf());
}

TEST_F(EffectPoolTest, InstancesDestroyedElsewhereLeaveThePool) {
  auto& fx = pool.Spawn(puff, Vec3(0));
  pool.Despawn(fx, 0.5f);
  // The object goes while its hand-back is still 0.5 s away, so when that time passes the pool
  // must not count it as pooled.
  e.Destroy(fx);
  e.RunSeconds(1.0f, kFrame);
  EXPECT_EQ(pool.PooledCount(puff), 0);
  auto& fresh = pool.Spawn(puff, Vec3(0));
  EXPECT_TRUE(fresh.ActiveSelf());
  EXPECT_FALSE(pool.Despawn(e.CreateObject("stranger")));  // never came from the pool
}

}  // namespace
