/*
 * Steps a small scene frame by frame and checks how the hero's run starts, turns and ends, and how
 * the weapon travels with him. The expected distances come from one pace, 6 units a second or 0.1
 * a frame at sixty frames a second, so a frame count gives a position. Tests that need the run
 * place their volumes, run one frame and only then call StartPlay, because nothing moves before
 * it. A stop is proved by running more frames and finding the hero in the same place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeroScene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/EnemyBrain.h"
#include "game/hero/RotatePlace.h"
#include "support/Vec3Near.h"

namespace hero_test {
namespace {

using testing_support::ExpectNear;

// Signed yaw in (-180, 180].
float Yaw(const engine::GameObject& go) {
  const float y = go.transform().EulerAngles().y;
  // An angle of 270 becomes -90, which lets a left turn be compared with the -90 in its TurnCase;
  // exactly 180 stays as it is.
  return y > 180.0f ? y - 360.0f : y;
}

using HeroRun = HeroScene;

TEST_F(HeroRun, HeroWaitsUntilPlayStarts) {
  Frame(300);
  ExpectNear(hero->transform().Position(), Vec3(0.0f));
  ExpectNear(stick->transform().Position(), Vec3(0, 0, 5));
  for (auto& a : move->_animator) EXPECT_FALSE(Running(*a));
}

// The animators are checked before the next frame, so StartPlay itself has to set them running,
// not a later update.
TEST_F(HeroRun, OneFrameAtSixtyMovesHeroAndWeaponByATenth) {
  Frame();
  level->StartPlay();
  for (auto& a : move->_animator) EXPECT_TRUE(Running(*a));
  Frame();
  ExpectNear(hero->transform().Position(), Vec3(0, 0, 0.1f));
  ExpectNear(stick->transform().Position(), Vec3(0, 0, 5.1f));
}

// A yaw of 90 turns the facing from +Z to +X, so 60 frames give x = 6. The weapon starts 5 ahead
// on Z and ends at (6, 0, 5): it takes over the hero's displacement and does not swing round to
// stay in front of him.
TEST_F(HeroRun, RunsAlongHisFacingAndTheWeaponKeepsItsOwnRotation) {
  hero->transform().EulerAngles(Vec3(0, 90, 0));
  const engine::Quat stickRotation = engine::EulerToQuat(Vec3(0, 30, 0));
  stick->transform().Rotation(stickRotation);
  Frame();
  level->StartPlay();
  Frame(60);
  ExpectNear(hero->transform().Position(), Vec3(6, 0, 0), 1e-3f);
  ExpectNear(stick->transform().Position(), Vec3(6, 0, 5), 1e-3f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(stick->transform().Rotation(), stickRotation)), 1.0f, 1e-4f);
}

struct ContactCase {
  const char* name;
  int layer;
  bool stops;
};

class Contact : public HeroScene, public ::testing::WithParamInterface<ContactCase> {};

// The volume stands at z = 2, and an unhindered hero covers 6 units in the 60 frames. Ending at 6
// therefore means he ran through it, and ending below 2 means it held him.
TEST_P(Contact, OnlyEnemyBodiesStopTheRun) {
  Volume("Other", GetParam().layer, Vec3(0, 0, 2), false, Vec3(1.0f));
  Frame();
  level->StartPlay();
  Frame(60);
  const float z = hero->transform().Position().z;
  if (GetParam().stops) {
    EXPECT_LT(z, 2.0f);
    for (auto& a : move->_animator) EXPECT_FALSE(a->Enabled());
    // Thirty more frames would add 3 units if any movement were left after the contact.
    Frame(30);
    EXPECT_FLOAT_EQ(hero->transform().Position().z, z);
  } else {
    EXPECT_NEAR(z, 6.0f, 1e-3f);
    for (auto& a : move->_animator) EXPECT_TRUE(a->Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, Contact,
                         ::testing::Values(ContactCase{"Enemy", kEnemy, true}, ContactCase{"Default", 0, false},
                                           ContactCase{"Finish", kFinish, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TurnCase {
  const char* name;
  Side side;
  float yaw;
};

class Turn : public HeroScene, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turn, PadTurnsByARightAngleInOneSecondWithTheWeaponAttachedMeanwhile) {
  auto& pad = Volume("Pad", 0, Vec3(0, 0, 1.5f), true, Vec3(2, 2, 1));
  pad.AddComponent<RotatePlace>()._rotateSide = GetParam().side;
  Frame();
  level->StartPlay();
  int framesToPad = 0;
  // The weapon gaining a parent marks the start of the turn. The limit of 60 frames makes a pad
  // that never triggers end in the failed assertion below instead of an endless loop.
  while (stick->transform().Parent() == nullptr && framesToPad < 60) {
    Frame();
    ++framesToPad;
  }
  ASSERT_EQ(stick->transform().Parent(), &hero->transform()) << "the pad never turned the hero";

  // About half of the one-second turn has passed here. The wide band from 10 to 80 degrees accepts
  // any easing but rejects a turn that snaps round at once or has not begun.
  Frame(30);
  EXPECT_EQ(stick->transform().Parent(), &hero->transform());
  EXPECT_GT(std::abs(Yaw(*hero)), 10.0f);
  EXPECT_LT(std::abs(Yaw(*hero)), 80.0f);

  // With the 30 frames above this makes 61, one more than a second holds, so the turn has ended
  // and the weapon has been released.
  Frame(31);
  EXPECT_NEAR(Yaw(*hero), GetParam().yaw, 1e-3f);
  EXPECT_EQ(stick->transform().Parent(), nullptr);

  // Released, the weapon is carried along by displacement again, sideways now.
  const Vec3 heroBefore = hero->transform().Position();
  const Vec3 stickBefore = stick->transform().Position();
  Frame(6);
  const Vec3 heroStep = hero->transform().Position() - heroBefore;
  // Six frames at 0.1 make 0.6 units, along +X after a right turn and along -X after a left one.
  ExpectNear(heroStep, Vec3(GetParam().yaw > 0 ? 0.6f : -0.6f, 0, 0), 1e-3f);
  ExpectNear(stick->transform().Position() - stickBefore, heroStep, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, Turn,
                         ::testing::Values(TurnCase{"Right", Side::Right, 90.0f}, TurnCase{"Left", Side::Left, -90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroRun, PadIgnoresBodiesOutsideThePlayerLayer) {
  hero->Layer(0);
  auto& pad = Volume("Pad", 0, Vec3(0, 0, 1.5f), true, Vec3(2, 2, 1));
  pad.AddComponent<RotatePlace>();
  Frame();
  level->StartPlay();
  // At 0.1 a frame the pad at z = 1.5 is about 15 frames away, so 90 frames leave time for a whole
  // one-second turn. A yaw still at 0 means the pad never acted.
  Frame(90);
  EXPECT_NEAR(Yaw(*hero), 0.0f, 1e-4f);
  EXPECT_EQ(stick->transform().Parent(), nullptr);
}

// The two finish volumes stand only 0.2 apart, so the hero can touch both as he stops; the event
// must still be raised once. Without a stop he would be at z = 4 after 40 frames.
TEST_F(HeroRun, FinishStopsTheHeroAndStartsTheFinishFightOnce) {
  int finishes = 0;
  level->OnStartFinish.Add([&] { ++finishes; });
  Volume("Finish", kFinish, Vec3(0, 0, 2), true, Vec3(4, 4, 0.5f));
  Volume("FinishAgain", kFinish, Vec3(0, 0, 2.2f), true, Vec3(4, 4, 0.5f));
  Frame();
  level->StartPlay();
  Frame(40);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(level->IsFinishFight());
  for (auto& a : move->_animator) EXPECT_FALSE(Running(*a));
  ExpectNear(hero->GetComponent<engine::Rigidbody>()->Velocity(), Vec3(0.0f));
  const Vec3 stopped = hero->transform().Position();
  EXPECT_LT(stopped.z, 2.0f);
  Frame(30);
  ExpectNear(hero->transform().Position(), stopped);
}

// A ragdoll keeps its body on the enemy layer; only a living enemy's body ends the run.
class RagdollContact : public HeroScene, public ::testing::WithParamInterface<bool> {};

// The enemy's own capsule is at x = 3, beside the track, while the chest is placed in the hero's
// way at z = 2. The contact is thus with a body whose EnemyBrain sits on its parent object. Both
// cases use the same layer and differ only in the call to Death, so the layer alone cannot decide
// whether the run stops.
TEST_P(RagdollContact, OnlyALivingEnemyStopsTheRun) {
  const bool dead = GetParam();
  auto& enemy = e.CreateObject("Enemy");
  enemy.Layer(kEnemy);
  enemy.transform().Position(Vec3(3, 0, 2));
  auto& brain = enemy.AddComponent<EnemyBrain>();
  brain.enemyAnimator = &enemy.AddComponent<engine::Animator>();
  brain._collider = &enemy.AddComponent<engine::CapsuleCollider>();
  brain._hitForce = 0.0f;  // the body stays where it lies
  auto& chest = Volume("Chest", kEnemy, Vec3(0, 0, 2), false, Vec3(1.0f));
  chest.transform().SetParent(&enemy.transform());
  brain._chestRigidbody = chest.GetComponent<engine::Rigidbody>();
  Frame();
  if (dead) brain.Death(Vec3(1, 0, 0));
  level->StartPlay();
  Frame(60);
  const float z = hero->transform().Position().z;
  if (dead) {
    EXPECT_NEAR(z, 6.0f, 1e-3f);
  } else {
    EXPECT_LT(z, 2.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(EnemyState, RagdollContact, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Dead") : std::string("Alive"); });

}  // namespace
}  // namespace hero_test
