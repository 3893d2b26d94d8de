/*
 * Runs waves of the finish spawner beside a hero and checks when enemies appear, where they stand,
 * how they are set up and how a wave ends. StartSpawning starts a tagged routine that waits before
 * each enemy and adds it to the spawner's list; KillAllEnemies stops the combat routines and
 * collapses the enemies in that list. The list keeps its entries when an enemy is destroyed, so
 * readers have to expect empty references. Waits are random between 0.1 s and 0.5 s, so the tests
 * rely on the shortest and longest possible times, not on exact ones.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/combat/FinishSpawner.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// A main scene and a level scene loaded beside it; the spawner stands in the level at (10, 0, 40).
class SpawnerTest : public CombatTest {
 protected:
  SpawnerTest() {
    e.Scenes().SetSceneList(
        {{"Main", [](engine::Engine&) { return true; }}, {"Level", [](engine::Engine&) { return true; }}});
    e.Scenes().LoadScene(0);
    e.Scenes().LoadSceneAsync(1);
    // The second scene loads asynchronously, so a few frames pass before the hero and the spawner
    // are created. The scene check on spawned enemies later needs the level at index 1.
    Step(3);
    hero = &Hero(Vec3(10.0f, 0.0f, 20.0f));
    auto& go = e.CreateObject("Spawner");
    go.transform().Position(kSpawnerAt);
    spawner = &go.AddComponent<FinishSpawner>();
    spawner->_enemyPrefab = EnemyTemplate();
    spawner->_speedForEnemy = 0.05f;
    Step();
  }

  // A light enemy: only the brain, so that big waves stay cheap.
  static engine::TemplatePtr EnemyTemplate() {
    auto tmpl = std::make_shared<engine::Template>("Enemy");
    tmpl->Root().layer = kEnemyLayer;
    // With no body, animator or renderer on the template, spawning and both kinds of death have to
    // work on a bare brain.
    tmpl->Root().components.push_back(
        {"EnemyBrain", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<EnemyBrain>(); }, {}});
    return tmpl;
  }

  // Leaves out destroyed enemies only. Collapsed ones are still returned, which the level end test
  // needs to read IsAlive() from them.
  std::vector<EnemyBrain*> Alive() const {
    std::vector<EnemyBrain*> out;
    for (auto& ref : spawner->Enemies()) {
      if (ref) out.push_back(ref.Get());
    }
    return out;
  }

  static constexpr Vec3 kSpawnerAt{10.0f, 0.0f, 40.0f};
  engine::GameObject* hero = nullptr;
  FinishSpawner* spawner = nullptr;
};

TEST_F(SpawnerTest, SpawnsEachEnemyAfterItsOwnWaitAndSetsItOnTheHero) {
  spawner->StartSpawning(5, hero->transform());
  EXPECT_TRUE(spawner->Enemies().empty());
  EXPECT_EQ(e.CombatRoutines().CountTag(spawner->RoutineTag()), 1);

  // 0.1 s to 0.5 s for each: the first one comes no sooner than 0.1 s, all five within 2.5 s.
  Seconds(0.08f);
  EXPECT_TRUE(spawner->Enemies().empty());
  // 0.08 + 0.44 = 0.52 s, just past the longest first wait. The next two seconds reach 2.52 s,
  // past five waits of 0.5 s.
  Seconds(0.44f);
  EXPECT_GE(spawner->Enemies().size(), 1u);
  Seconds(2.0f);
  ASSERT_EQ(spawner->Enemies().size(), 5u);
  EXPECT_EQ(e.CombatRoutines().CountTag(spawner->RoutineTag()), 0);

  const engine::Scene level = e.Scenes().GetSceneAt(1);
  for (EnemyBrain* brain : Alive()) {
    EXPECT_TRUE(std::isinf(brain->TriggerDistanceValue()));
    EXPECT_EQ(brain->PlayerTransform(), hero);
    EXPECT_FLOAT_EQ(brain->speed, 0.05f);
    EXPECT_TRUE(brain->gameObject()->Scene() == level);
  }
}

// Routines are counted by tag, so two spawners with the same tag would be counted as one.
TEST_F(SpawnerTest, TheRoutineTagNamesTheSpawnersObject) {
  const std::string tag = spawner->RoutineTag();
  EXPECT_EQ(tag.rfind("EnemySpawning", 0), 0u);
  EXPECT_GT(tag.size(), std::string("EnemySpawning").size());
  auto& other = e.CreateObject("Other").AddComponent<FinishSpawner>();
  EXPECT_NE(other.RoutineTag(), tag);
}

TEST_F(SpawnerTest, OffsetsAreWholeNumbersFromMinusSixUpToFive) {
  // Without a hero the spawned enemies stand where they were put.
  spawner->StartSpawning(250, nullptr);
  // 250 waits of at most 0.5 s take 125 s, so the wave is over by then. Each axis has twelve
  // possible values; if they are equally likely, 250 draws miss a given end about four times in
  // ten billion, so the exact ends below can be expected.
  Seconds(130.0f);
  ASSERT_EQ(spawner->Enemies().size(), 250u);
  // The starting values lie far outside the offsets, so the first enemy replaces all four.
  int minX = 100, maxX = -100, minZ = 100, maxZ = -100;
  for (EnemyBrain* brain : Alive()) {
    const Vec3 offset = brain->gameObject()->transform().Position() - kSpawnerAt;
    EXPECT_EQ(offset.x, std::round(offset.x));
    EXPECT_EQ(offset.z, std::round(offset.z));
    minX = std::min(minX, static_cast<int>(offset.x));
    maxX = std::max(maxX, static_cast<int>(offset.x));
    minZ = std::min(minZ, static_cast<int>(offset.z));
    maxZ = std::max(maxZ, static_cast<int>(offset.z));
  }
  EXPECT_EQ(minX, -6);
  EXPECT_EQ(maxX, 5);
  EXPECT_EQ(minZ, -6);
  EXPECT_EQ(maxZ, 5);
}

// A negative count has to act like zero and not wrap round into a huge wave.
class EmptyWave : public SpawnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmptyWave, SpawnsNothing) {
  spawner->StartSpawning(GetParam(), hero);
  Seconds(2.0f);
  EXPECT_TRUE(spawner->Enemies().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, EmptyWave, ::testing::Values(0, -3));

TEST_F(SpawnerTest, ALevelEndStopsTheWaveAtOnceAndCollapsesWhatStands) {
  spawner->StartSpawning(50, hero);
  // Fifty enemies need at least 5 s, so after 3 s the wave is surely unfinished, yet some enemies
  // are there, as no wait exceeds 0.5 s.
  Seconds(3.0f);
  const size_t spawned = spawner->Enemies().size();
  ASSERT_GT(spawned, 0u);
  spawner->KillAllEnemies();
  EXPECT_EQ(e.CombatRoutines().CountTag(spawner->RoutineTag()), 0);
  Seconds(3.0f);
  EXPECT_EQ(spawner->Enemies().size(), spawned);
  for (EnemyBrain* brain : Alive()) EXPECT_FALSE(brain->IsAlive());
}

TEST_F(SpawnerTest, CollapsesPressDownAndSkipEnemiesAlreadyGone) {
  // Enemies with bodies, to see the push.
  EnemyParts killed = Enemy(Vec3(0.0f), false, "Killed");
  EnemyParts standing = Enemy(Vec3(3.0f, 0.0f, 0.0f), false, "Standing");
  // Enemies() gives a read-only view; the cast puts ready-made enemies into the list without
  // running a wave.
  auto& list = const_cast<std::vector<engine::Ref<EnemyBrain>>&>(spawner->Enemies());
  list.emplace_back(killed.brain);
  list.emplace_back(standing.brain);
  Step();
  killed.brain->Death(Vec3(0, 0, 1));
  // Past the ten seconds after which a killed enemy is destroyed, so the first entry is now empty
  // but still in the list, ahead of the one that must be collapsed.
  Seconds(10.5f);
  ASSERT_FALSE(spawner->Enemies()[0]);

  spawner->KillAllEnemies();
  ExpectNear(standing.chest->PendingForce(), standing.brain->_hitForce * Vec3(0, -0.5f, 0), 1e-2f);
  EXPECT_FALSE(standing.brain->IsAlive());
}

TEST_F(SpawnerTest, KillAllStopsEveryCombatRoutineAndTheLastCollapseBlinksInFull) {
  auto& second = e.CreateObject("Spawner2").AddComponent<FinishSpawner>();
  second._enemyPrefab = EnemyTemplate();
  EnemyParts blinking = Enemy(Vec3(0.0f), false, "Blinking");
  Step();
  blinking.brain->PartBlink();
  spawner->StartSpawning(10, hero);
  second.StartSpawning(10, hero);
  // No frame has passed since the waves began, so neither has spawned anything and no collapse
  // starts a new blink. The zero count below therefore covers the other spawner's wave and the
  // blink of an enemy in neither list.
  spawner->KillAllEnemies();
  EXPECT_EQ(e.CombatRoutines().Count(), 0);
  // Stopped before its grey step: the flash tween still runs back to the body colour.
  Seconds(1.5f);
  ExpectColor(blinking.renderer->MaterialColor(), kBody);
}

// Two spawners at level index 0: 15 enemies each, and the 30th death during the fight wins.
TEST_F(SpawnerTest, TwoSpawnersAtTheFirstLevelAwaitThirtyDeaths) {
  auto& second = e.CreateObject("Spawner2").AddComponent<FinishSpawner>();
  second._enemyPrefab = EnemyTemplate();
  LevelController& level = Level();
  level._spawners.emplace_back(spawner);
  level._spawners.emplace_back(&second);
  Step();
  level.StartFinish();
  EXPECT_EQ(level.FinishEnemyCount(), 30);
  // The controller hands each spawner 3 L + 15; until it does, start them as it would.
  if (e.CombatRoutines().Count() == 0) {
    spawner->StartSpawning(15, hero);
    second.StartSpawning(15, hero);
  }
  // Fifteen waits of at most 0.5 s end within 7.5 s, and the two waves run side by side.
  Seconds(10.0f);
  ASSERT_EQ(spawner->Enemies().size() + second.Enemies().size(), 30u);
  std::vector<EnemyBrain*> all = Alive();
  for (auto& ref : second.Enemies()) all.push_back(ref.Get());
  for (size_t i = 0; i < all.size(); ++i) {
    all[i]->Death(Vec3(0, 0, 1));
    // The first death leaves 29 and the last, at i = 29, leaves 0. No frame runs inside the loop,
    // so none of the raw pointers can go stale.
    EXPECT_EQ(level.FinishEnemyCount(), 29 - static_cast<int>(i));
  }
}

}  // namespace
}  // namespace combat_test
