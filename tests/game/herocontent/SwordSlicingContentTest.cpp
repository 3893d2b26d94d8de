// The shipped weapon carries the sword's slicing, switched on only for the two swords, and a sword
// swing cuts the shipped enemy in two.
#include <gtest/gtest.h>

#include "HeroContentScene.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/SliceSword.h"

namespace herocontent_test {
namespace {

struct SlicingCase {
  const char* name;
  Weapons weapon;
  bool cuts;
};

class SwordSlicing : public HeroContentScene, public ::testing::WithParamInterface<SlicingCase> {};

TEST_P(SwordSlicing, OnlyTheSwordsSwitchSlicingOn) {
  Load(GetParam().weapon);
  auto* sword = stick->GetComponent<SliceSword>();
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->Enabled(), GetParam().cuts);
  EXPECT_TRUE(sword->isPlayerSword);
}

INSTANTIATE_TEST_SUITE_P(Weapons, SwordSlicing,
                         ::testing::Values(SlicingCase{"SimpleStick", Weapons::SimpleStick, false},
                                           SlicingCase{"Thor_Hammer", Weapons::Thor_Hammer, false},
                                           SlicingCase{"Dildo", Weapons::Dildo, false},
                                           SlicingCase{"Sword", Weapons::Sword, true},
                                           SlicingCase{"Sword_Simple", Weapons::Sword_Simple, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroContentScene, ASwordSwingCutsTheShippedEnemy) {
  Load(Weapons::Sword);
  engine::TemplatePtr enemyPrefab = Template("Enemy");
  ASSERT_NE(enemyPrefab, nullptr);
  // An enemy standing beside the blade, on the side the swing goes to.
  const Vec3 at = stick->transform().Position() + player->transform().Right() * 2.0f;
  auto& enemy = e.Instantiate(*enemyPrefab, at, player->transform().Rotation());
  engine::Ref<EnemyBrain> brain(enemy.GetComponent<EnemyBrain>());
  Frame();
  Drag(engine::Vec2(40.0f, 0.0f), 20);
  Frame(30);
  EXPECT_EQ(LevelController::Instance()->Stick(), stick);
  bool pieces = false;
  e.ForEachObject(
      [&](engine::GameObject& go) { pieces |= go.Name() == "Enemy_Positive" || go.Name() == "Enemy_Negative"; });
  // The hit killed it (combo, coins, count) and the cut took it apart.
  EXPECT_TRUE(pieces);
  EXPECT_FALSE(brain);  // gone with the cut enemy
  EXPECT_GT(stick->GetComponent<SliceSword>()->LastTime(), 0.0);
}

}  // namespace
}  // namespace herocontent_test
