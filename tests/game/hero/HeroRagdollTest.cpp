// The shipped hero, killed by the touch of a shipped enemy, falls as a ragdoll of limbs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameModule.h"
#include "game/combat/EnemyBrain.h"
#include "game/flow/LevelController.h"
#include "game/hero/PlayerMove.h"

namespace hero_test {
namespace {

using engine::Vec3;

// Both prefabs come from the content directory, so broken content fails this test as well as
// broken code.
TEST(HeroRagdoll, TheHeroFallsWhenAnEnemyTouchesHim) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  game::Install(e);
  engine::ContentLibrary library(SWINGRUN_SOURCE_DIR "/content", e.GetSystem<engine::ComponentRegistry>(), e.Layers());
  ASSERT_TRUE(library.LoadLayerTable(e.Layers()));
  engine::TemplatePtr heroPrefab = library.LoadTemplate("Hero");
  engine::TemplatePtr enemyPrefab = library.LoadTemplate("Enemy");
  // Each load problem becomes a separate non-fatal failure, so they are all printed before the
  // assertion below ends the test.
  for (const auto& p : library.Problems()) ADD_FAILURE() << p.ToString();
  ASSERT_TRUE(heroPrefab && enemyPrefab);

  auto& track = e.CreateObject("Track");
  // The box is 1 unit high, so centring it at -0.5 puts its top at y = 0, the height at which hero
  // and enemy are placed.
  track.transform().Position(Vec3(0, -0.5f, 0));
  track.AddComponent<engine::BoxCollider>().Size(Vec3(20, 1, 200));
  auto& level = e.CreateObject("LevelController").AddComponent<LevelController>();
  engine::GameObject& hero = e.Instantiate(*heroPrefab, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  engine::GameObject& enemy = e.Instantiate(*enemyPrefab, Vec3(0, 0, 12), engine::Quat(1, 0, 0, 0));
  enemy.GetComponent<EnemyBrain>()->InitPlayerTransform(&hero);

  engine::Ragdoll* ragdoll = hero.GetComponentInChildren<engine::Ragdoll>(true);
  ASSERT_NE(ragdoll, nullptr);
  engine::Rigidbody* chest = hero.transform().Find("Body/Hips/Chest")->gameObject().GetComponent<engine::Rigidbody>();
  ASSERT_NE(chest, nullptr);

  e.Tick(1.0f / 60.0f);
  level.StartPlay();
  int frames = 0;
  // The cap of 300 frames is five simulated seconds. It keeps a missed contact from looping
  // forever and leaves the failure to the assertion below.
  while (!ragdoll->HasTakenOver() && frames < 300) {
    e.Tick(1.0f / 60.0f);
    ++frames;
  }
  ASSERT_TRUE(ragdoll->HasTakenOver()) << "the enemy never reached the hero";
  EXPECT_FALSE(hero.GetComponent<PlayerMove>()->_animator[0]->Enabled());
  EXPECT_TRUE(chest->InWorld());
  // Within two seconds he lies on the track.
  for (int i = 0; i < 120; ++i) e.Tick(1.0f / 60.0f);
  // The y of the chest's up axis is the cosine of its tilt: 1 when upright, 0 when lying flat.
  // More than 60 degrees therefore means y below 0.5. The clamp matters because rounding can push
  // y just past 1, where acos returns NaN.
  const Vec3 up = chest->Rotation() * Vec3(0, 1, 0);
  EXPECT_LT(chest->Position().y, 0.6f);
  EXPECT_GT(glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))), 60.0f);
  // The lower bound catches a chest that has sunk through the track top at y = 0.
  EXPECT_GT(chest->Position().y, -0.05f);
}

}  // namespace
}  // namespace hero_test
