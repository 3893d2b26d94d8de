/*
 * Brings enemies to real physics contacts and checks what each leaves behind: the death, the
 * level's count of finish enemies, the effect object and the force on the chest. A thrown ball, a
 * kill zone or a wall is placed in the scene, then steps run until the contact has had time to
 * act. The level decides the weapon, not the ball, so one kind of throw serves every weapon. Tests
 * that read the finish count begin with FinishFight and take the count before the kill; the others
 * need only a running level.
 */
#include <memory>
#include <string>

#include "engine/render/EffectPool.h"
#include "game/combat/EnemyKiller.h"
#include "game/combat/EnemyWall.h"
#include "game/combat/FinishSpawner.h"
#include "game/combat/HitParticlesHolder.h"
#include "game/combat/StickChecker.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// The order matters: a weapon's enum value is its index here, and Holder fills its list in the
// same order.
const char* const kEffectNames[] = {"HitStick", "HitHammer", "HitSword", "HitDildo", "HitSimpleSword"};

// Real contacts: a weapon ball thrown at an enemy, kill zones and walls that an enemy runs into.
class HitTest : public CombatTest {
 protected:
  // The spawner must be in the level's list before StartFinish, and the step in between gives it a
  // frame to come alive. Callers read FinishEnemyCount after this returns, so their baseline
  // already belongs to the finish.
  LevelController& FinishFight(Weapons weapon) {
    LevelController& level = Level(weapon);
    level._spawners.emplace_back(&e.CreateObject("Spawner").AddComponent<FinishSpawner>());
    Step();
    level.StartFinish();
    return level;
  }

  // `entries` may be at most 5, the length of kEffectNames. A smaller number keeps the first
  // names: 3 gives indices 0 to 2 and leaves the later weapons without an effect.
  HitParticlesHolder& Holder(int entries = 5) {
    auto& holder = e.CreateObject("HitParticlesHolder").AddComponent<HitParticlesHolder>();
    for (int i = 0; i < entries; ++i)
      holder.HitParticles.push_back(std::make_shared<engine::Template>(kEffectNames[i]));
    return holder;
  }

  // A weapon ball of radius 0.3 flying along +z at `height`, 3 units before the target's origin.
  engine::GameObject& Throw(const Vec3& target, float height, int layer = kWeaponLayer) {
    auto& go = e.CreateObject("Weapon");
    go.Layer(layer);
    go.transform().Position(target + Vec3(0.0f, height, -3.0f));
    auto& body = go.AddComponent<engine::Rigidbody>();
    // Without gravity the ball keeps its launch height, so the height of the contact is known
    // beforehand. At 15 units a second it covers the 3 units to the target's origin in 0.2 s.
    body.UseGravity(false);
    go.AddComponent<engine::SphereCollider>().Radius(0.3f);
    go.AddComponent<StickChecker>();
    body.Velocity(Vec3(0.0f, 0.0f, 15.0f));
    return go;
  }

  // Counts from 1, so any positive result means dead and -1 means still alive after `limit` steps.
  // The check follows the step, so a brain that is dead before the call gives 1, not 0.
  int StepsUntilDead(EnemyBrain& brain, int limit = 60) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (brain.IsDead()) return i;
    }
    return -1;
  }
};

class WeaponKinds : public HitTest, public ::testing::WithParamInterface<Weapons> {};

TEST_P(WeaponKinds, AStrikeKillsAndLeavesTheWeaponsEffectAtTheContactForTwoSeconds) {
  const Weapons weapon = GetParam();
  const char* effectName = kEffectNames[static_cast<int>(weapon)];
  LevelController& level = FinishFight(weapon);
  const int awaited = level.FinishEnemyCount();
  Holder();
  EnemyParts enemy = Enemy(Vec3(0.0f));
  engine::GameObject& ball = Throw(Vec3(0.0f), 1.0f);

  ASSERT_GT(StepsUntilDead(*enemy.brain), 0);
  EXPECT_EQ(level.FinishEnemyCount(), awaited - 1);
  // One strike: the ball would fly on and might strike the falling body again.
  e.Destroy(ball);
  engine::GameObject* effect = e.Find(effectName);
  ASSERT_NE(effect, nullptr);
  const Vec3 at = effect->transform().Position();
  // The ball comes from negative z, so the contact lies on the near side of the enemy. A z from
  // -0.65 to -0.15 passes, while an effect placed at the enemy's origin, z 0, fails.
  EXPECT_NEAR(at.x, 0.0f, 0.1f);
  EXPECT_NEAR(at.y, 1.0f, 0.1f);
  EXPECT_NEAR(at.z, -0.4f, 0.25f);
  // A root object stays at the contact point: it neither follows the falling body nor goes away
  // with the destroyed ball.
  EXPECT_EQ(effect->transform().Parent(), nullptr);
  for (int other = 0; other < 5; ++other) {
    if (other != static_cast<int>(weapon)) {
      EXPECT_EQ(e.Find(kEffectNames[other]), nullptr);
    }
  }

  // The two waits enclose the lifetime: the effect is still there after 1.9 s and gone after 2.1
  // s.
  Seconds(1.9f);
  EXPECT_NE(e.Find(effectName), nullptr);
  Seconds(0.2f);
  EXPECT_EQ(e.Find(effectName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(All, WeaponKinds,
                         ::testing::Values(Weapons::SimpleStick, Weapons::Thor_Hammer, Weapons::Sword, Weapons::Dildo,
                                           Weapons::Sword_Simple));

TEST_F(HitTest, ASecondStrikeOnADeadEnemyLeavesAnEffectButNoKill) {
  LevelController& level = FinishFight(Weapons::SimpleStick);
  const int awaited = level.FinishEnemyCount();
  Holder();
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  // Killing the enemy directly uses up its one kill before any ball flies, so the count must not
  // move again when the ball lands.
  enemy.brain->Death(Vec3(0, 0, 1));
  EXPECT_EQ(level.FinishEnemyCount(), awaited - 1);
  const Vec3 chest = enemy.chest->Position();
  // Throw adds the height to the target's y, so y is 0 here and the chest's own height goes in as
  // `height`. The ball then starts level with the chest and 3 units before it, wherever the chest
  // is now.
  Throw(Vec3(chest.x, 0.0f, chest.z), chest.y);

  bool struck = false;
  for (int i = 0; i < 60 && !struck; ++i) {
    Step();
    struck = e.Find("HitStick") != nullptr;
  }
  EXPECT_TRUE(struck);
  EXPECT_EQ(level.FinishEnemyCount(), awaited - 1);
}

// `entries` counts only when `holder` is true. `name` becomes the end of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct MissingEffectCase {
  const char* name;
  bool holder;
  int entries;
  Weapons weapon;
};

class MissingEffect : public HitTest, public ::testing::WithParamInterface<MissingEffectCase> {};

// The kill must not depend on the effect: the enemy has to die in all the cases, whether the
// holder is absent, its list is empty or the list is too short.
TEST_P(MissingEffect, KillsWithoutAnEffect) {
  const MissingEffectCase c = GetParam();
  Level(c.weapon);
  if (c.holder) Holder(c.entries);
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Throw(Vec3(0.0f), 1.0f);
  ASSERT_GT(StepsUntilDead(*enemy.brain), 0);
  for (const char* name : kEffectNames) EXPECT_EQ(e.Find(name), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingEffect,
                         ::testing::Values(MissingEffectCase{"NoHolder", false, 0, Weapons::Sword},
                                           MissingEffectCase{"NoEntryForTheKind", true, 3, Weapons::Sword_Simple},
                                           MissingEffectCase{"EmptyList", true, 0, Weapons::SimpleStick}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each target fails one condition only: the decoy has a brain but is off the enemy layer, the
// dummy is on that layer but has no brain.
TEST_F(HitTest, BodiesOffTheEnemyLayerOrWithoutABrainAreIgnored) {
  Level();
  Holder();
  EnemyParts offLayer = Enemy(Vec3(0.0f), false, "Decoy");
  // Root and chest both change layer, so that neither of them can still be met as an enemy.
  offLayer.root->Layer(0);
  offLayer.chest->gameObject()->Layer(0);
  auto& dummy = e.CreateObject("Dummy");
  dummy.Layer(kEnemyLayer);
  dummy.transform().Position(Vec3(5.0f, 1.0f, 0.0f));
  dummy.AddComponent<engine::SphereCollider>().Radius(0.5f);
  Throw(Vec3(0.0f), 1.0f);
  Throw(Vec3(5.0f, 0.0f, 0.0f), 1.0f);
  // Half a second carries a free ball 7.5 units, from z -3 well past both targets at z 0.
  Seconds(0.5f);
  EXPECT_FALSE(offLayer.brain->IsDead());
  for (const char* name : kEffectNames) EXPECT_EQ(e.Find(name), nullptr);
}

// An enemy on the floor chasing a hero on the far side of a block across its path.
class Obstacle : public HitTest {
 protected:
  // The block fills z -0.5 to 0.5 and x -2 to 2, and the enemy starts at z -3 with the hero at z
  // 12, so the straight way runs into it. `addTo` is a plain function pointer, so the lambdas
  // passed in must capture nothing.
  EnemyParts RunAt(engine::Component& (*addTo)(engine::GameObject&)) {
    Floor();
    auto& block = e.CreateObject("Block");
    block.transform().Position(Vec3(0.0f, 1.0f, 0.0f));
    block.AddComponent<engine::BoxCollider>().Size(Vec3(4.0f, 2.0f, 1.0f));
    addTo(block);
    auto& hero = Hero(Vec3(0.0f, 0.0f, 12.0f));
    EnemyParts enemy = Enemy(Vec3(0.0f, 0.0f, -3.0f), true);
    enemy.brain->InitPlayerTransform(&hero);
    return enemy;
  }
};

TEST_F(Obstacle, AKillZoneKillsOnceAndPushesAwayAlongMinusX) {
  LevelController& level = FinishFight(Weapons::Sword);
  const int awaited = level.FinishEnemyCount();
  EnemyParts enemy = RunAt([](engine::GameObject& go) -> engine::Component& { return go.AddComponent<EnemyKiller>(); });
  // The enemy has to run up to the block by itself, so it gets twice the usual limit of steps.
  ASSERT_GT(StepsUntilDead(*enemy.brain, 120), 0);
  // The sword's factor applies to any death while a sword level runs, kill zones included.
  ExpectNear(enemy.chest->PendingForce(), 0.3f * enemy.brain->_hitForce * Vec3(-1, 0.5f, 0), 1e-2f);
  // One more second gives further contacts with the zone the chance to count again; the total must
  // still be down by just one.
  Seconds(1.0f);
  EXPECT_EQ(level.FinishEnemyCount(), awaited - 1);
}

TEST_F(Obstacle, AWallStopsTheChaseAndTheEnemyStillDiesNormally) {
  LevelController& level = FinishFight(Weapons::SimpleStick);
  const int awaited = level.FinishEnemyCount();
  EnemyParts enemy = RunAt([](engine::GameObject& go) -> engine::Component& {
    auto& wall = go.AddComponent<EnemyWall>();
    // The mask has one bit for each layer, so this wall reacts to the enemy layer alone.
    wall._triggerMask = 1u << kEnemyLayer;
    return wall;
  });
  Seconds(2.0f);
  EXPECT_FALSE(enemy.brain->MovingAvialable);
  const float stopped = enemy.root->transform().Position().z;
  // The block's near face is at z -0.5, so the enemy's origin must have stopped short of it.
  EXPECT_LT(stopped, -0.5f);
  Seconds(1.0f);
  // It may rebound from the wall, but it makes no more headway towards the hero.
  EXPECT_LT(enemy.root->transform().Position().z, stopped + 0.05f);

  enemy.brain->Death(Vec3(0, 0, 1));
  EXPECT_TRUE(enemy.brain->IsDead());
  EXPECT_EQ(level.FinishEnemyCount(), awaited - 1);
  // The push goes against the direction given to Death, z 1 becoming -1, with half as much
  // upwards. The stick level applies the full _hitForce, without the 0.3 of the sword level.
  ExpectNear(enemy.chest->PendingForce(), enemy.brain->_hitForce * Vec3(0, 0.5f, -1), 1e-2f);
}

TEST_F(Obstacle, AWallLetsOtherLayersThrough) {
  Level();
  EnemyParts enemy = RunAt([](engine::GameObject& go) -> engine::Component& {
    auto& wall = go.AddComponent<EnemyWall>();
    // Only the player's layer is in the mask, so the enemy keeps its permission to move after the
    // same 2 seconds that took it away in the test above.
    wall._triggerMask = 1u << kPlayerLayer;
    return wall;
  });
  Seconds(2.0f);
  EXPECT_TRUE(enemy.brain->MovingAvialable);
}

}  // namespace
}  // namespace combat_test
