// The glow on the shipped hero's hand while he runs, and what becomes of it when an enemy kills him.
#include <gtest/gtest.h>

#include "HeroContentScene.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyBrain.h"

namespace herocontent_test {
namespace {

class HandGlow : public HeroContentScene {
 protected:
  engine::GameObject& Part(const char* path) { return player->transform().Find(path)->gameObject(); }
};

TEST_F(HandGlow, GlowsOnTheHandWhileHeRunsAndGoesOutWhenHeFalls) {
  Load(Weapons::SimpleStick);
  engine::TemplatePtr enemyPrefab = Template("Enemy");
  ASSERT_TRUE(enemyPrefab);
  engine::GameObject& enemy = e.Instantiate(*enemyPrefab, Vec3(0.0f, 0.0f, 10.0f), engine::Quat(1, 0, 0, 0));
  enemy.GetComponent<EnemyBrain>()->InitPlayerTransform(player);
  engine::GameObject& glow = Part("HandGlow");
  engine::Transform& hand = Part("Body/Shoulder/Elbow/Hand").transform();
  auto* effect = glow.GetComponent<engine::ParticleSystem>();
  ASSERT_NE(effect, nullptr);
  auto* ragdoll = Part("Body").GetComponent<engine::Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);

  level->StartPlay();
  Frame(10);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_GT(effect->ParticleCount(), 0);
  EXPECT_LT(glm::length(glow.transform().Position() - hand.Position()), 0.05f);

  for (int i = 0; i < 300 && !ragdoll->HasTakenOver(); ++i) Frame();
  ASSERT_TRUE(ragdoll->HasTakenOver()) << "the enemy never reached the hero";
  Frame();
  EXPECT_FALSE(effect->IsEmitting()) << "a dead hero's hand does not glow";
  // The hand node stays where the arm last reached; the glow's last sparks fade there.
  Frame(30);
  EXPECT_EQ(effect->ParticleCount(), 0);
}

}  // namespace
}  // namespace herocontent_test
