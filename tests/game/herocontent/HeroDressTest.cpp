// The shipped hero template as the level brings it in: the skin that goes with the weapon, the run
// animation, the hand reaching for the weapon through force streams, footstep puffs, the weapon box
// on his back, and a weapon that knocks a shipped enemy over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "HeroContentScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyBrain.h"
#include "game/hero/ForceParticles.h"
#include "game/hero/PlayerMove.h"
#include "game/hero/StepsController.h"

namespace herocontent_test {
namespace {

const std::vector<std::string> kSkins = {"Stickman", "Girl", "Thor", "Vader", "Jedi"};
const std::vector<std::string> kVariants = {"SimpleStick", "Dildo", "ThorHammer", "Sword", "SwordSimple"};

std::vector<std::string> ActiveChildren(engine::GameObject& parent, const std::vector<std::string>& names) {
  std::vector<std::string> active;
  for (const std::string& name : names) {
    engine::Transform* t = parent.transform().Find(name);
    if (t && t->gameObject().ActiveSelf()) active.push_back(name);
  }
  return active;
}

struct LoadoutCase {
  const char* name;
  Weapons weapon;
  std::vector<std::string> skins;  // one of these is shown
  std::string variant;
  friend void PrintTo(const LoadoutCase& c, std::ostream* os) { *os << c.name; }
};

class Loadouts : public HeroContentScene, public ::testing::WithParamInterface<LoadoutCase> {};

TEST_P(Loadouts, TheLevelsWeaponShowsOneSkinAndOneVariant) {
  const LoadoutCase& c = GetParam();
  Load(c.weapon);
  engine::GameObject& body = player->transform().Find("Body")->gameObject();
  const std::vector<std::string> skins = ActiveChildren(body, kSkins);
  ASSERT_EQ(skins.size(), 1u);
  EXPECT_NE(std::find(c.skins.begin(), c.skins.end(), skins[0]), c.skins.end()) << skins[0];
  EXPECT_EQ(ActiveChildren(*stick, kVariants), std::vector<std::string>{c.variant});
}

INSTANTIATE_TEST_SUITE_P(
    HeroContent, Loadouts,
    ::testing::Values(LoadoutCase{"SimpleStick", Weapons::SimpleStick, {"Stickman"}, "SimpleStick"},
                      LoadoutCase{"Thor_Hammer", Weapons::Thor_Hammer, {"Thor"}, "ThorHammer"},
                      LoadoutCase{"Sword", Weapons::Sword, {"Vader", "Jedi"}, "Sword"},
                      LoadoutCase{"Dildo", Weapons::Dildo, {"Girl"}, "Dildo"},
                      LoadoutCase{"Sword_Simple", Weapons::Sword_Simple, {"Stickman"}, "SwordSimple"}),
    [](const auto& info) { return std::string(info.param.name); });

class HeroDress : public HeroContentScene {
 protected:
  engine::GameObject& Part(const char* path) { return player->transform().Find(path)->gameObject(); }
  Vec3 HandPosition() { return Part("Body/Shoulder/Elbow/Hand").transform().Position(); }
};

TEST_F(HeroDress, RunsWithTheRunAnimationFromTheFirstTouchToTheFinish) {
  Load(Weapons::SimpleStick);
  auto* animator = Part("Body").GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  const Vec3 start = player->transform().Position();
  Frame(30);
  EXPECT_FALSE(animator->GetBool(engine::Animator::kRun));
  EXPECT_EQ(player->transform().Position(), start);
  level->StartPlay();
  Frame(60);
  EXPECT_TRUE(animator->GetBool(engine::Animator::kRun));
  EXPECT_EQ(animator->State(), engine::AnimatorState::Run);
  EXPECT_NEAR(player->transform().Position().z - start.z, 6.0f, 0.2f);  // 6 units a second
  // The finish line: a trigger across the track a little ahead.
  auto& finish = e.CreateObject("Finish");
  finish.Layer(e.Layers().NameToLayer("Finish"));
  finish.transform().Position(player->transform().Position() + Vec3(0.0f, 1.0f, 2.0f));
  auto& line = finish.AddComponent<engine::BoxCollider>();
  line.Size(Vec3(10.0f, 2.0f, 0.5f));
  line.IsTrigger(true);
  Frame(30);
  EXPECT_TRUE(level->IsFinishFight());
  EXPECT_FALSE(animator->GetBool(engine::Animator::kRun));
  const Vec3 stopped = player->transform().Position();
  Frame(30);
  EXPECT_EQ(player->transform().Position(), stopped);
}

TEST_F(HeroDress, HandReachesForTheWeaponAndTheForceStreamsRunFromHandToWeapon) {
  Load(Weapons::SimpleStick);
  level->StartPlay();
  Drag({8.0f, 0.0f}, 20);
  Frame(5);
  const Vec3 weapon = stick->transform().Position();
  // The hand target sits on the weapon after each physics step; it has moved at most a frame's run since.
  EXPECT_LT(glm::length(Part("HandTarget").transform().Position() - weapon), 0.25f);
  // The arm points at the weapon: the hand is its farthest bone towards it.
  const Vec3 shoulder = Part("Body/Shoulder").transform().Position();
  const Vec3 toWeapon = glm::normalize(weapon - shoulder);
  const Vec3 toHand = glm::normalize(HandPosition() - shoulder);
  EXPECT_GT(glm::dot(toWeapon, toHand), 0.95f);
  for (const char* stream : {"ForceStreams/Core", "ForceStreams/Sparks"}) {
    engine::Transform& t = Part(stream).transform();
    // Placed in the frame's update, before the arm rig's solve moves the hand on a little.
    EXPECT_LT(glm::length(t.Position() - HandPosition()), 0.05f) << stream;
    EXPECT_GT(glm::dot(t.Forward(), glm::normalize(weapon - t.Position())), 0.98f) << stream;
    // Between 3 and 9.5 units away: particles live longer than at arm's length, less than a second.
    const float lifetime = Part(stream).GetComponent<ForceParticles>()->ScaleLifetameValue();
    EXPECT_GT(lifetime, 0.25f) << stream;
    EXPECT_LT(lifetime, 1.0f) << stream;
  }
  EXPECT_LT(glm::length(Part("HandGlow").transform().Position() - HandPosition()), 0.05f);
}

TEST_F(HeroDress, FootfallsLeavePuffsAtEachFoot) {
  Load(Weapons::SimpleStick);
  auto* steps = player->GetComponent<StepsController>();
  ASSERT_NE(steps, nullptr);
  steps->SpawnStepLeft();
  steps->SpawnStepRight();
  std::vector<Vec3> puffs;
  for (engine::ParticleSystem* effect : e.FindObjectsOfType<engine::ParticleSystem>()) {
    if (effect->gameObject()->Name() == "FootstepPuff") puffs.push_back(effect->transform().Position());
  }
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_LT(glm::length(puffs[0] - Part("Body/Hips/LeftFoot").transform().Position()), 1e-3f);
  EXPECT_LT(glm::length(puffs[1] - Part("Body/Hips/RightFoot").transform().Position()), 1e-3f);
  EXPECT_LT(puffs[0].y, 0.1f);  // at the ground
}

engine::GameObject* FindActive(engine::Engine& e, const std::string& name) {
  for (engine::MeshRenderer* r : e.FindObjectsOfType<engine::MeshRenderer>()) {
    if (r->gameObject()->Name() == name) return r->gameObject();
  }
  return nullptr;
}

TEST_F(HeroDress, WeaponBoxRidesOnHisBackAndTheFinishBoxIsSetDownWhereHeStops) {
  Load(Weapons::SimpleStick);
  level->StartPlay();
  Frame(40);
  const engine::Transform& mount = Part("BoxMount").transform();
  engine::GameObject* box = FindActive(e, "StickBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(FindActive(e, "StickBoxFinish"), nullptr);
  EXPECT_LT(glm::length(box->transform().Position() - mount.Position()), 0.15f);  // a frame's run at most
  EXPECT_LT(box->transform().Position().z, player->transform().Position().z);     // behind him

  level->StartFinish();
  Frame();
  engine::GameObject* finishBox = FindActive(e, "StickBoxFinish");
  ASSERT_NE(finishBox, nullptr);
  EXPECT_FALSE(box->ActiveSelf());
  const Vec3 placed = finishBox->transform().Position();
  EXPECT_LT(glm::length(placed - mount.Position()), 0.15f);
  // The weapon on show spins on top of it.
  engine::Transform& display = *finishBox->transform().Find("Display");
  const float yaw = display.EulerAngles().y;
  Frame(30);
  EXPECT_NEAR(std::fmod(display.EulerAngles().y - yaw + 360.0f, 360.0f), 45.0f, 1.0f);
  EXPECT_EQ(finishBox->transform().Position(), placed);
}

struct HitCase {
  const char* name;
  Weapons weapon;
  friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

class Hits : public HeroContentScene, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, ASwipeKnocksOverAnEnemyStandingInTheWeaponsPath) {
  Load(GetParam().weapon);
  engine::TemplatePtr enemyPrefab = Template("Enemy");
  ASSERT_NE(enemyPrefab, nullptr);
  // Off to the hero's right, on the weapon's circle.
  const float bearing = glm::radians(40.0f);
  engine::GameObject& enemy =
      e.Instantiate(*enemyPrefab, Vec3(5.0f * std::sin(bearing), 0.0f, 5.0f * std::cos(bearing)),
                    engine::EulerToQuat(Vec3(0.0f, 180.0f, 0.0f)));
  engine::Ref<EnemyBrain> brain(enemy.GetComponent<EnemyBrain>());
  ASSERT_TRUE(brain);
  Frame(5);
  ASSERT_FALSE(brain->IsDead());
  Drag({12.0f, 0.0f}, 40);
  // A sword also cuts the dead enemy apart a frame after the hit, and the cut takes the enemy away.
  EXPECT_TRUE(!brain || brain->IsDead());
}

INSTANTIATE_TEST_SUITE_P(HeroContent, Hits,
                         ::testing::Values(HitCase{"SimpleStick", Weapons::SimpleStick},
                                           HitCase{"Thor_Hammer", Weapons::Thor_Hammer},
                                           HitCase{"Sword", Weapons::Sword}, HitCase{"Dildo", Weapons::Dildo},
                                           HitCase{"Sword_Simple", Weapons::Sword_Simple}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace herocontent_test
