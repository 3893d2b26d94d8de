/*
 * Kills or collapses enemies built by the shared fixture and checks what follows: the push on the
 * chest, the colours over time, the finish count, the haptic feedback and the removal of the body.
 * Death is the full kill, with a push that depends on the weapon, a count and a timed removal;
 * FinishDeath is a collapse that is neither counted nor removed; PartBlink only runs the colours.
 * Pending forces have to be read straight after the call, because the next physics step uses them
 * up. Tests that look at the count go through FinishFight first, since kills before the finish
 * leave it alone.
 */
#include "engine/core/GameObject.h"
#include "game/combat/FinishSpawner.h"
#include "game/util/Taptic.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// A level in its finish fight with one spawner, so that every counted kill shows in the count.
class DeathTest : public CombatTest {
 protected:
  // The spawner joins the list before StartFinish, because the number of awaited deaths depends on
  // the spawners the level holds. With none there would be nothing to count down.
  LevelController& FinishFight(Weapons weapon = Weapons::SimpleStick) {
    LevelController& level = Level(weapon);
    level._spawners.emplace_back(&e.CreateObject("Spawner").AddComponent<FinishSpawner>());
    Step();
    level.StartFinish();
    return level;
  }
};

struct PushCase {
  const char* name;
  Weapons weapon;
  // The blow's normal. The push runs against it with half a unit of lift added: (0, 0, 1) gives
  // (0, 0.5, -1).
  Vec3 normal;
  Vec3 force;  // per unit of _hitForce
};

class DeathPush : public DeathTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(DeathPush, PushesTheChestOnceOverOneStep) {
  const PushCase c = GetParam();
  // Only the level knows the weapon, and the push reads it from there: 1 for blunt weapons, 0.3
  // for both swords. For the normal (1, 0, 0) a sword gives (-0.3, 0.15, 0) times _hitForce.
  Level(c.weapon);
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->Death(c.normal);
  ExpectNear(enemy.chest->PendingForce(), c.force * enemy.brain->_hitForce, 1e-2f);
  Step();
  // The force lasts a single step. If it stayed pending, the body would go on accelerating; what
  // remains is the velocity checked next.
  ExpectNear(enemy.chest->PendingForce(), Vec3(0.0f));
  EXPECT_GT(glm::length(enemy.chest->Velocity()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Weapons, DeathPush,
                         ::testing::Values(PushCase{"Stick", Weapons::SimpleStick, Vec3(0, 0, 1), Vec3(0, 0.5f, -1)},
                                           PushCase{"Hammer", Weapons::Thor_Hammer, Vec3(0, 0, 1), Vec3(0, 0.5f, -1)},
                                           PushCase{"Dildo", Weapons::Dildo, Vec3(0, 0, -1), Vec3(0, 0.5f, 1)},
                                           PushCase{"Sword", Weapons::Sword, Vec3(0, 0, 1), 0.3f * Vec3(0, 0.5f, -1)},
                                           PushCase{"SimpleSword", Weapons::Sword_Simple, Vec3(1, 0, 0),
                                                    0.3f * Vec3(-1, 0.5f, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour checks fall at 0 s (flash), 0.26 s (back to the body colour) and 1.36 s (grey), each
// after the change it looks for has ended.
TEST_F(DeathTest, TurnsIntoARagdollThatBlinksGreysAndGoesAfterTenSeconds) {
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->Death(Vec3(0, 0, 1));

  EXPECT_TRUE(enemy.brain->IsDead());
  EXPECT_FALSE(enemy.brain->IsAlive());
  EXPECT_FALSE(enemy.capsule->Enabled());
  EXPECT_FALSE(enemy.animator->Enabled());
  ExpectColor(enemy.renderer->MaterialColor(), kFlash);
  Seconds(0.26f);
  ExpectColor(enemy.renderer->MaterialColor(), kBody);
  Seconds(1.1f);
  ExpectColor(enemy.renderer->MaterialColor(), EnemyBrain::kGrey);

  // A Ref turns false once its object is destroyed, which the raw pointer in enemy.root cannot
  // show. The two checks bracket the ten seconds: 0.26 + 1.1 + 8.5 = 9.86 s still finds the body,
  // 10.16 s does not.
  engine::Ref<engine::GameObject> body(enemy.root);
  Seconds(8.5f);
  EXPECT_TRUE(body);
  Seconds(0.3f);
  EXPECT_FALSE(body);
}

TEST_F(DeathTest, BlinksOnlyItsOwnMaterial) {
  EnemyParts dying = Enemy(Vec3(0.0f), false, "Dying");
  EnemyParts standing = Enemy(Vec3(3.0f, 0.0f, 0.0f), false, "Standing");
  Step();
  dying.brain->Death(Vec3(0, 0, 1));
  Seconds(1.5f);
  ExpectColor(dying.renderer->MaterialColor(), EnemyBrain::kGrey);
  ExpectColor(standing.renderer->MaterialColor(), kBody);
  // The material the fixture shares out must keep its colour too; a blink written into it would
  // show on each enemy that uses it.
  ExpectColor(material->color, kBody);
}

TEST_F(DeathTest, CountsAndRewardsOnceHoweverOftenItIsKilled) {
  LevelController& level = FinishFight();
  const int awaited = level.FinishEnemyCount();
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->Death(Vec3(0, 0, 1));
  const Vec3 push = enemy.chest->PendingForce();
  // The repeated blows use other normals on purpose: a second push would change the pending force
  // even if it replaced the first instead of adding to it.
  enemy.brain->Death(Vec3(1, 0, 0));
  enemy.brain->Death(Vec3(0, 1, 0));
  EXPECT_EQ(level.FinishEnemyCount(), awaited - 1);
  ExpectNear(enemy.chest->PendingForce(), push);
}

// StartFinish is not called here, so the count has to stay at 0 and not drop to -1, while the
// enemy itself dies as usual.
TEST_F(DeathTest, KillsDuringTheRunAreNotCounted) {
  LevelController& level = Level();
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->Death(Vec3(0, 0, 1));
  EXPECT_EQ(level.FinishEnemyCount(), 0);
  EXPECT_TRUE(enemy.brain->IsDead());
}

class DeathFeedback : public DeathTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The switch is static and outlives the test, so the "Off" case would silence the haptics of
  // later tests in the same run.
  ~DeathFeedback() override { Taptic::tapticOn = true; }
};

TEST_P(DeathFeedback, PlaysOnlyWithHapticsOn) {
  Taptic::tapticOn = GetParam();
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->Death(Vec3(0, 0, 1));
  EXPECT_EQ(enemy.root->GetComponent<FeedbackPlayer>()->WasPlayed(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Haptics, DeathFeedback, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// There is no level to name a weapon here, so the push keeps its full strength, as with a blunt
// weapon.
TEST_F(DeathTest, AnEnemyWithoutFeedbackOrLevelStillDies) {
  EnemyParts enemy = Enemy(Vec3(0.0f));
  e.Destroy(*enemy.root->GetComponent<FeedbackPlayer>());
  Step();
  enemy.brain->Death(Vec3(0, 0, 1));
  EXPECT_TRUE(enemy.brain->IsDead());
  ExpectNear(enemy.chest->PendingForce(), enemy.brain->_hitForce * Vec3(0, 0.5f, -1), 1e-2f);
}

// The same push rule serves the collapse: against the normal plus half a unit up, so kUp gives -1
// + 0.5 = -0.5 on y, a press into the ground. With the sword's 0.3 it would be -0.15.
TEST_F(DeathTest, FinishDeathPressesDownAndCountsNothing) {
  LevelController& level = FinishFight(Weapons::Sword);
  const int awaited = level.FinishEnemyCount();
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->FinishDeath(engine::kUp);

  // No sword factor: a collapse is not a blow.
  ExpectNear(enemy.chest->PendingForce(), enemy.brain->_hitForce * Vec3(0, -0.5f, 0), 1e-2f);
  EXPECT_EQ(level.FinishEnemyCount(), awaited);
  // A collapsed enemy is neither dead nor alive: IsDead() stays false after FinishDeath, so code
  // that wants to know whether an enemy still acts has to ask IsAlive().
  EXPECT_FALSE(enemy.brain->IsDead());
  EXPECT_FALSE(enemy.brain->IsAlive());
  EXPECT_FALSE(enemy.capsule->Enabled());
  EXPECT_FALSE(enemy.root->GetComponent<FeedbackPlayer>()->WasPlayed());
  ExpectColor(enemy.renderer->MaterialColor(), kFlash);

  engine::Ref<engine::GameObject> body(enemy.root);
  // Twelve seconds is past the ten after which a killed enemy is removed; a collapsed one stays
  // lying there, grey.
  Seconds(12.0f);
  EXPECT_TRUE(body);
  ExpectColor(enemy.renderer->MaterialColor(), EnemyBrain::kGrey);
}

// Animator and capsule are optional for a collapse: with either reference null, the state change
// and the push must still happen.
TEST_F(DeathTest, FinishDeathWithoutAnimatorOrCapsuleStillCollapses) {
  EnemyParts enemy = Enemy(Vec3(0.0f));
  enemy.brain->enemyAnimator = nullptr;
  enemy.brain->_collider = nullptr;
  Step();
  enemy.brain->FinishDeath(engine::kUp);
  EXPECT_FALSE(enemy.brain->IsAlive());
  ExpectNear(enemy.chest->PendingForce(), enemy.brain->_hitForce * Vec3(0, -0.5f, 0), 1e-2f);
}

// PartBlink plays the flash and the fade to grey without touching the enemy's life.
TEST_F(DeathTest, APartBlinksOnItsOwn) {
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  enemy.brain->PartBlink();
  ExpectColor(enemy.renderer->MaterialColor(), kFlash);
  EXPECT_TRUE(enemy.brain->IsAlive());
  Seconds(1.5f);
  ExpectColor(enemy.renderer->MaterialColor(), EnemyBrain::kGrey);
}

}  // namespace
}  // namespace combat_test
