#include <cmath>
#include <limits>

#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// One physics step per frame: the hero stands `distance` ahead of a floating enemy.
struct RangeCase {
  const char* name;
  float distance;
  float triggerDistance;
  bool chases;
  bool punches;
};

class ChaseRange : public CombatTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ChaseRange, ActsOnlyStrictlyInsideItsDistances) {
  const RangeCase c = GetParam();
  auto& hero = Hero(Vec3(0.0f, 0.0f, c.distance));
  EnemyParts enemy = Enemy(Vec3(0.0f));
  enemy.brain->_triggerDistance = c.triggerDistance;
  enemy.brain->InitPlayerTransform(hero.transform());
  Step();

  const float moved = glm::length(enemy.root->transform().Position());
  if (c.chases) {
    // One chase step, plus the little the chase velocity carries it on during the step.
    EXPECT_NEAR(moved, enemy.brain->speed, 0.1f * enemy.brain->speed);
    EXPECT_TRUE(enemy.animator->GetBool(engine::Animator::kRun));
  } else {
    EXPECT_NEAR(moved, 0.0f, 1e-5f);
    EXPECT_FALSE(enemy.animator->GetBool(engine::Animator::kRun));
  }
  EXPECT_EQ(enemy.animator->State() == engine::AnimatorState::Punch, c.punches);
}

INSTANTIATE_TEST_SUITE_P(Distances, ChaseRange,
                         ::testing::Values(RangeCase{"AtTriggerDistance", 10.0f, 10.0f, false, false},
                                           RangeCase{"JustInsideTriggerDistance", 9.99f, 10.0f, true, false},
                                           RangeCase{"AtPunchDistance", 4.0f, 20.0f, true, false},
                                           RangeCase{"JustInsidePunchDistance", 3.99f, 20.0f, true, true},
                                           RangeCase{"InfiniteTriggerFromAfar", 5000.0f, kInf, true, false},
                                           RangeCase{"BeyondZeroTrigger", 1.0f, 0.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatTest, IdleWithoutAHero) {
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step(5);
  ExpectNear(enemy.root->transform().Position(), Vec3(0.0f));
  EXPECT_EQ(enemy.animator->State(), engine::AnimatorState::Idle);
}

// The step is a fixed length per physics step, whatever the step's duration.
class ChaseStep : public CombatTest, public ::testing::WithParamInterface<float> {
 protected:
  ChaseStep() : CombatTest(engine::EngineOptions{1, GetParam(), 8}) {}
};

TEST_P(ChaseStep, ClimbsTowardsTheHeroAndLooksAtHimPitchIncluded) {
  auto& hero = Hero(Vec3(0.0f, 3.0f, 4.0f));
  EnemyParts enemy = Enemy(Vec3(0.0f));
  enemy.brain->speed = 0.5f;
  enemy.brain->InitPlayerTransform(&hero);
  e.Tick(GetParam());
  // The chase hook alone: the solver then carries the body on with the velocity it was given.
  const Vec3 start = enemy.root->transform().Position();
  enemy.brain->FixedUpdate();
  const Vec3 expected = start + 0.5f * glm::normalize(hero.transform().Position() - start);
  ExpectNear(enemy.root->transform().Position(), expected, 1e-4f);
  const Vec3 toHero = glm::normalize(hero.transform().Position() - expected);
  ExpectNear(enemy.root->transform().Forward(), toHero, 1e-3f);
}

TEST_P(ChaseStep, GivesTheMainBodyTheChaseVelocity) {
  auto& hero = Hero(Vec3(6.0f, 0.0f, 8.0f));
  EnemyParts enemy = Enemy(Vec3(0.0f));
  enemy.brain->speed = 0.25f;
  enemy.brain->InitPlayerTransform(&hero);
  e.Tick(GetParam());
  // Read right after the hook, before the solver changes it.
  enemy.brain->FixedUpdate();
  const Vec3 at = enemy.root->transform().Position();
  ExpectNear(enemy.main->Velocity(), 0.25f * glm::normalize(hero.transform().Position() - at), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(StepLengths, ChaseStep, ::testing::Values(0.02f, 0.01f));

TEST_F(CombatTest, StandingOnTheHeroStaysFinite) {
  auto& hero = Hero(Vec3(1.0f, 0.0f, 1.0f));
  EnemyParts enemy = Enemy(Vec3(1.0f, 0.0f, 1.0f));
  enemy.brain->InitPlayerTransform(&hero);
  Step(3);
  const Vec3 p = enemy.root->transform().Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(enemy.animator->State(), engine::AnimatorState::Punch);
}

TEST_F(CombatTest, AWalledEnemyStaysButStillPunches) {
  auto& hero = Hero(Vec3(0.0f, 0.0f, 3.0f));
  EnemyParts enemy = Enemy(Vec3(0.0f));
  enemy.brain->InitPlayerTransform(&hero);
  Step();  // first frame: the chase is switched on
  const Vec3 before = enemy.root->transform().Position();
  enemy.brain->MovingAvialable = false;
  Step(3);
  // Three chase steps would cover 0.24; the last chase velocity drifts it by far less.
  EXPECT_LT(glm::length(enemy.root->transform().Position() - before), 0.03f);
  EXPECT_EQ(enemy.animator->State(), engine::AnimatorState::Punch);
}

class LevelEnd : public CombatTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelEnd, EnemiesDanceOnALossAndKeepChasingOnAWin) {
  const bool won = GetParam();
  auto& hero = Hero(Vec3(0.0f, 0.0f, 15.0f));
  EnemyParts enemy = Enemy(Vec3(0.0f));
  enemy.brain->InitPlayerTransform(&hero);
  Step();
  enemy.brain->GameEnd(won);
  const float before = enemy.root->transform().Position().z;
  Step(5);
  const float after = enemy.root->transform().Position().z;
  if (won) {
    EXPECT_GT(after, before + 0.3f);
    EXPECT_EQ(enemy.animator->State(), engine::AnimatorState::Run);
  } else {
    // Only the last chase velocity drifts it on; a chase would cover 0.4 in five steps.
    EXPECT_LT(after - before, 0.05f);
    EXPECT_EQ(enemy.animator->State(), engine::AnimatorState::Dance);
    EXPECT_FALSE(enemy.animator->GetBool(engine::Animator::kRun));
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LevelEnd, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

}  // namespace
}  // namespace combat_test
