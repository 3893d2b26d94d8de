// A finish fight always ends: a spawned enemy that can no longer reach the hero nor be reached is
// counted as dead (without coins or combo), and the count stays exact for the enemies that die.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"
#include "support/LogText.h"

namespace hero_test {
namespace {

using engine::Vec3;

// A level with one finish spawner 39 m ahead of the hero, on an arena 80 m square (x from -10 to 70,
// z from -38 to 42) whose floor lies between -0.2 and 0; its enemies move `step` metres a physics step.
class FinishFightWatchTest : public LevelScene {
 protected:
  void LoadFight(float step) {
    Load([&](LevelController& lc) {
      auto& arena = e.CreateObject("Arena");
      arena.transform().Position(Vec3(30, -0.1f, 2));
      arena.AddComponent<engine::BoxCollider>().Size(Vec3(80, 0.2f, 80));
      auto& go = e.CreateObject("Spawner");
      go.transform().Position(Vec3(40, 0, 2));
      spawner = &go.AddComponent<FinishSpawner>();
      engine::TemplateNode enemy = Node("Enemy");
      enemy.components.push_back(Recipe<EnemyBrain>());
      spawner->_enemyPrefab = std::make_shared<engine::Template>("Enemy", std::move(enemy));
      spawner->_speedForEnemy = step;
      lc._spawners.emplace_back(spawner);
    });
    level->StartFinish();
    // Level index 0: 15 enemies, one every 0.1 to 0.5 s.
    for (int i = 0; i < 60 * 10 && spawner->Enemies().size() < 15; ++i) Frame();
    ASSERT_EQ(spawner->Enemies().size(), 15u);
  }
  EnemyBrain* Enemy(size_t i) { return spawner->Enemies().at(i).Get(); }
  int WrittenOff() const {
    int n = 0;
    for (const auto& line : log.Lines())
      n += line.text.find("counted as dead, without coins or combo") != std::string::npos;
    return n;
  }

  engine::LogCapture log;
  FinishSpawner* spawner = nullptr;
};

struct PlaceCase {
  const char* name;
  Vec3 at;
  const char* reason;
};

class Unreachable : public FinishFightWatchTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Unreachable, IsCountedAsDeadOnceAndTheRestStillCountExactly) {
  LoadFight(0.002f);  // 0.1 m/s: slow, but never still
  EnemyBrain* lost = Enemy(3);
  lost->transform().Position(GetParam().at);
  Frame(40);
  EXPECT_TRUE(lost->IsDead());
  EXPECT_EQ(level->FinishEnemyCount(), 14);
  EXPECT_EQ(WrittenOff(), 1);
  EXPECT_TRUE(testing_support::LoggedWith(log, engine::LogLevel::Warning, GetParam().reason));
  // A hit on it later is no kill: the other fourteen deaths win, and only they.
  lost->Death(Vec3(1, 0, 0));
  EXPECT_EQ(level->FinishEnemyCount(), 14);
  for (size_t i = 0; i < 15; ++i) {
    if (i == 3) continue;
    EXPECT_TRUE(levelEnds.empty()) << "won before the last death, at enemy " << i;
    Enemy(i)->Death(Vec3(1, 0, 0));
  }
  EXPECT_EQ(level->FinishEnemyCount(), 0);
  EXPECT_EQ(levelEnds, std::vector<bool>{true});
  Frame(60);
  EXPECT_EQ(WrittenOff(), 1) << "nothing is written off once the level has ended";
}

INSTANTIATE_TEST_SUITE_P(
    Places, Unreachable,
    ::testing::Values(PlaceCase{"FallenBelowTheTrack", Vec3(40, -5.3f, 2), "fell more than 5 m below the track"},
                      PlaceCase{"OffTheArena", Vec3(40, -2.0f, 60), "off the track and the arena"},
                      PlaceCase{"FallenFarOff", Vec3(200, -50.0f, 2), "fell more than 5 m below the track"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishFightWatchTest, EnemiesBesideTheGroundOrAboveItAreStillInTheFight) {
  LoadFight(0.002f);
  Enemy(0)->transform().Position(Vec3(40, -4.9f, 2));      // fallen, but not 5 m below the floor's underside
  Enemy(1)->transform().Position(Vec3(40, -0.5f, 42.8f));  // beside the arena's edge, within a metre of it
  Enemy(2)->transform().Position(Vec3(40, 3.0f, 60));      // off the arena but above it: flung, coming back
  Frame(60 * 5);
  EXPECT_EQ(WrittenOff(), 0);
  EXPECT_EQ(level->FinishEnemyCount(), 15);
}

TEST_F(FinishFightWatchTest, EnemiesThatStandStillForTenSecondsEndTheFight) {
  LoadFight(0.0f);  // nobody moves: a fight that would never end
  Frame(60 * 8);
  EXPECT_TRUE(levelEnds.empty()) << "an enemy is given up on only after 10 s still";
  Frame(60 * 5);
  EXPECT_EQ(WrittenOff(), 15);
  EXPECT_EQ(level->FinishEnemyCount(), 0);
  EXPECT_EQ(levelEnds, std::vector<bool>{true});
}

TEST_F(FinishFightWatchTest, ASlowEnemyIsNeverGivenUpOn) {
  LoadFight(0.002f);
  Frame(60 * 25);
  EXPECT_EQ(WrittenOff(), 0);
  EXPECT_EQ(level->FinishEnemyCount(), 15);
  EXPECT_TRUE(levelEnds.empty());
}

}  // namespace
}  // namespace hero_test
