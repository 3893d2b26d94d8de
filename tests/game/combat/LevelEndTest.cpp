/*
 * Plays level ends and kills with the session controller and the HUD present. GameC::LevelEnd
 * reaches spawners and placed enemies without the test calling them, and each enemy's first death
 * adds a step to the combo on the HUD.
 */
#include "game/combat/FinishSpawner.h"
#include "game/flow/GameC.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MenuUI.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// The session controller and the HUD are in the scene: enemies and spawners hear the level end, and
// kills reach the combo.
class SessionTest : public CombatTest {
 protected:
  SessionTest() {
    game = &e.CreateObject("GameC").AddComponent<GameC>();
    auto& menuObject = e.CreateObject("MenuUI");
    hud = &e.CreateObject("LevelUI").AddComponent<Vantle::UI::LevelUI>();
    // The menu component comes last because it has to be given the HUD, which must exist by then;
    // both are linked before the first frame.
    auto& menu = menuObject.AddComponent<MenuUI>();
    menu.levelUI = hud;
  }
  GameC* game = nullptr;
  Vantle::UI::LevelUI* hud = nullptr;
};

class SessionEnd : public SessionTest, public ::testing::WithParamInterface<bool> {};

// The spawned wave collapses either way. The placed enemy depends on the outcome: after a win it
// stays alive, after a loss it dances and no longer counts as alive.
TEST_P(SessionEnd, EveryLevelEndCollapsesTheWaveAndALossMakesPlacedEnemiesDance) {
  const bool won = GetParam();
  auto& hero = Hero(Vec3(0.0f, 0.0f, 10.0f));
  EnemyParts placed = Enemy(Vec3(0.0f));
  placed.brain->InitPlayerTransform(&hero);
  auto& spawner = e.CreateObject("Spawner").AddComponent<FinishSpawner>();
  auto tmpl = std::make_shared<engine::Template>("Spawned");
  tmpl->Root().components.push_back(
      {"EnemyBrain", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<EnemyBrain>(); }, {}});
  spawner._enemyPrefab = tmpl;
  Step();
  spawner.StartSpawning(20, &hero);
  // With at most 0.5 s per enemy, two seconds are enough for several of the twenty.
  Seconds(2.0f);
  const size_t spawned = spawner.Enemies().size();
  ASSERT_GT(spawned, 0u);

  game->LevelEnd(won);
  Seconds(3.0f);
  EXPECT_EQ(spawner.Enemies().size(), spawned);
  // Each reference can be followed without a check, as a collapse leaves the enemy in the scene.
  for (auto& enemy : spawner.Enemies()) EXPECT_FALSE(enemy->IsAlive());
  EXPECT_EQ(placed.brain->IsAlive(), won);
  EXPECT_EQ(placed.animator->State() == engine::AnimatorState::Dance, !won);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SessionEnd, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

// Three deaths of two enemies give a score of 2: the repeated one adds nothing.
TEST_F(SessionTest, OneComboStepPerEnemyHoweverOftenItDies) {
  EnemyParts first = Enemy(Vec3(0.0f), false, "First");
  EnemyParts second = Enemy(Vec3(3.0f, 0.0f, 0.0f), false, "Second");
  Step();
  first.brain->Death(Vec3(0, 0, 1));
  first.brain->Death(Vec3(0, 0, 1));
  second.brain->Death(Vec3(0, 0, 1));
  EXPECT_EQ(hud->ComboScore(), 2);
}

TEST_F(SessionTest, ADestroyedEnemyNoLongerHearsTheLevelEnd) {
  EnemyParts enemy = Enemy(Vec3(0.0f));
  Step();
  e.Destroy(*enemy.root);
  // The frame lets the removal finish before the level ends. The test passes if LevelEnd returns
  // without calling into the destroyed enemy.
  Step();
  game->LevelEnd(false);
  SUCCEED();
}

}  // namespace
}  // namespace combat_test
