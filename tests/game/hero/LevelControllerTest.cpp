/*
 * Checks how a level controller joins hero, weapon, cameras, enemies and boxes, from the first
 * frame to the end of the level. A test first calls Load, because the fixture's pointers are null
 * until the scenes have been built. It can pass a callback that adds objects to the level before
 * the controller's first frame. After that it drives the controller through its public calls and
 * reads the outcome from the objects or from the recorded level ends.
 */
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "engine/core/Engine.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/FinishSpawner.h"
#include "game/hero/StickBox.h"
#include "support/Vec3Near.h"

namespace hero_test {
namespace {

using engine::Vec3;

using testing_support::ExpectNear;

using LevelStart = LevelScene;

// The controller stands at (1, 0, 2) and is turned to face +X, so five units ahead is (6, 0, 2).
TEST_F(LevelStart, FirstFrameSpawnsTheHeroAndTheWeaponFiveAheadAndWiresThem) {
  Load();
  engine::GameObject* hero = level->Player();
  engine::GameObject* stick = level->Stick();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(stick, nullptr);
  ExpectNear(hero->transform().Position(), Vec3(1, 0, 2));
  ExpectNear(stick->transform().Position(), Vec3(6, 0, 2), 1e-3f);
  // Index 1 is the level, loaded on top of the main scene. Hero and weapon must belong to it, or
  // unloading the level would leave them behind.
  const engine::Scene levelScene = e.Scenes().GetSceneAt(1);
  EXPECT_EQ(hero->Scene(), levelScene);
  EXPECT_EQ(stick->Scene(), levelScene);

  EXPECT_EQ(stick->GetComponent<BallDrag>()->PlayerRigidbody(), hero->GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(Child(*stick, "SimpleStick")->ActiveSelf());
  EXPECT_TRUE(Child(*hero, "Stickman")->ActiveSelf());
  EXPECT_EQ(level->_camera->Follow(), hero);
  EXPECT_EQ(level->_camera->LookAt(), hero);
  EXPECT_EQ(level->_highCamera->Follow(), hero);
  EXPECT_EQ(level->_highCamera->LookAt(), hero);
  // The hand target sits on the weapon after the physics steps.
  ExpectNear(Child(*hero, "HandTarget")->transform().Position(), stick->transform().Position(), 1e-3f);

  // Unloading the level takes hero and weapon with it.
  engine::Ref<engine::GameObject> heroRef(hero), stickRef(stick);
  // The unload is asynchronous, hence the extra frames. The references turn false when their
  // objects die, whereas the raw pointers would dangle.
  e.Scenes().UnloadSceneAsync(levelScene);
  Frame(3);
  EXPECT_FALSE(heroRef);
  EXPECT_FALSE(stickRef);
}

TEST_F(LevelStart, PlacedEnemiesChaseTheSpawnedHero) {
  EnemyBrain* brain = nullptr;
  // The callback runs inside Load, so the captured brain is set by the time Load returns.
  Load([&](LevelController& lc) {
    auto& enemy = e.CreateObject("Enemy");
    enemy.transform().Position(Vec3(40, 0, 2));
    brain = &enemy.AddComponent<EnemyBrain>();
    lc._enemies.emplace_back(brain);
  });
  EXPECT_EQ(brain->PlayerTransform(), level->Player());
}

TEST_F(LevelStart, StartPlayRunsTheHeroAndShakesTheRunCamera) {
  Load();
  bool raised = false;
  // The handler records the flag as it stands during the event, which shows the order of the two
  // steps.
  level->OnStartPlay.Add([&] { raised = !level->IsGameGoes; });
  level->StartPlay();
  EXPECT_TRUE(raised);  // raised before the flag is set
  EXPECT_TRUE(level->IsGameGoes);
  EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.7f);
  const Vec3 before = level->Player()->transform().Position();
  Frame(60);
  // 60 frames of 1/60 s at speed 6 make 6 units, along X because the hero faces that way.
  ExpectNear(level->Player()->transform().Position() - before, Vec3(6, 0, 0), 1e-3f);
}

// The holder is moved twice: the run box has to follow the first move, and the finish box has to
// ignore the second.
TEST_F(LevelStart, WeaponBoxFollowsItsHolderUntilTheFinishBoxTakesOver) {
  engine::GameObject* holder = nullptr;
  Load([&](LevelController&) {
    holder = &e.CreateObject("BoxHolder");
    holder->transform().Position(Vec3(0, 0, 10));
    holder->AddComponent<StickBox>();
  });
  auto* box = holder->GetComponent<StickBox>();
  engine::GameObject* run = box->RunBox();
  engine::GameObject* finish = box->FinishBox();
  ASSERT_NE(run, nullptr);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(run->Scene(), e.Scenes().GetSceneAt(1));
  EXPECT_EQ(finish->Scene(), e.Scenes().GetSceneAt(1));
  EXPECT_FALSE(finish->ActiveSelf());

  holder->transform().Position(Vec3(2, 0, 12));
  holder->transform().EulerAngles(Vec3(0, 45, 0));
  Frame();
  ExpectNear(run->transform().Position(), Vec3(2, 0, 12));
  EXPECT_NEAR(run->transform().EulerAngles().y, 45.0f, 1e-3f);

  // The finish box takes the holder's position at this moment and keeps it from then on.
  level->StartFinish();
  EXPECT_FALSE(run->ActiveSelf());
  EXPECT_TRUE(finish->ActiveSelf());
  ExpectNear(finish->transform().Position(), Vec3(2, 0, 12));
  holder->transform().Position(Vec3(8, 0, 0));
  Frame();
  ExpectNear(finish->transform().Position(), Vec3(2, 0, 12));
}

class FinishFight : public LevelScene {
 protected:
  // The spawner is registered while the level scene is being built, so the controller already has
  // it on its first frame.
  void LoadWithSpawner(int storedLevel) {
    Load(
        [&](LevelController& lc) {
          spawner = &e.CreateObject("Spawner").AddComponent<FinishSpawner>();
          lc._spawners.emplace_back(spawner);
        },
        storedLevel);
  }
  FinishSpawner* spawner = nullptr;
};

TEST_F(FinishFight, LevelThreeWithOneSpawnerIsWonByTheTwentyFourthDeathOnly) {
  LoadWithSpawner(3);
  // If these three counted, the win would come at the 21st death of the finish fight instead of
  // the 24th.
  for (int i = 0; i < 3; ++i) level->EnemyKilled();  // during the run: not counted
  level->StartFinish();
  EXPECT_TRUE(level->IsFinishFight());
  EXPECT_EQ(level->_highCamera->Priority(), 11);
  EXPECT_EQ(level->FinishEnemyCount(), 24);
  for (int i = 0; i < 23; ++i) level->EnemyKilled();
  EXPECT_TRUE(levelEnds.empty());
  level->EnemyKilled();
  EXPECT_EQ(levelEnds, std::vector<bool>{true});
  level->EnemyKilled();  // below zero: nothing more
  EXPECT_EQ(levelEnds, std::vector<bool>{true});
}

// Guards against a fight with nothing to count being won by the first death.
TEST_F(FinishFight, WithoutSpawnersNoDeathWins) {
  Load();
  level->StartFinish();
  for (int i = 0; i < 5; ++i) level->EnemyKilled();
  EXPECT_TRUE(levelEnds.empty());
}

// The second field picks the moment of the contact, the third the result that the level end must
// report.
struct DeathCase {
  const char* name;
  bool afterFinish;
  bool won;
};

class HeroDeath : public LevelScene, public ::testing::WithParamInterface<DeathCase> {};

// The hero starts at x = 1 and would reach x = 7 in these 60 frames, past both enemies. Two of
// them stand close together so that a second contact could end the level again, yet exactly one
// end may be recorded.
TEST_P(HeroDeath, EnemyContactEndsTheLevelOnce) {
  Load([&](LevelController&) {
    for (float x : {3.0f, 3.5f}) {
      auto& enemy = e.CreateObject("Enemy");
      enemy.Layer(9);
      enemy.transform().Position(Vec3(x, 0, 2));
      enemy.AddComponent<engine::BoxCollider>().Size(Vec3(0.4f));
      enemy.AddComponent<engine::Rigidbody>();
    }
  });
  if (GetParam().afterFinish) level->StartFinish();
  level->StartPlay();
  Frame(60);
  EXPECT_EQ(levelEnds, std::vector<bool>{GetParam().won});
  EXPECT_FALSE(level->Player()->transform().Find("Body")->gameObject().GetComponent<engine::Animator>()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Moments, HeroDeath,
                         ::testing::Values(DeathCase{"DuringTheRun", false, false},
                                           DeathCase{"InTheFinishFight", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class Drag : public LevelScene {
 protected:
  // Returns the force added by one drag step. No frame runs in between, so the pending force is
  // still there to read, and subtracting the earlier value removes whatever was already queued.
  // Converting to local axes makes the result independent of the weapon's heading.
  Vec3 ForceFor(engine::Vec2 step) {
    engine::GameObject* stick = level->Stick();
    auto* body = stick->GetComponent<engine::Rigidbody>();
    const Vec3 before = body->PendingForce();
    input->OnDragAction.Invoke(step);
    return stick->transform().InverseTransformDirection(body->PendingForce() - before);
  }
};

// With a drag speed of 100, the step (3, -2) gives 300 along local x and -200 along local z. Each
// StartFinish multiplies by 1.5 again, so after two calls a step of 1 gives 100 * 1.5 * 1.5 = 225.
TEST_F(Drag, StepsPushInTheWeaponsOwnAxesAndHarderFromTheFinish) {
  Load();
  ExpectNear(ForceFor({3, -2}), Vec3(300, 0, -200), 1e-2f);
  ExpectNear(ForceFor({0, 0}), Vec3(0.0f));
  level->StartFinish();
  ExpectNear(ForceFor({3, -2}), Vec3(450, 0, -300), 1e-2f);
  level->StartFinish();
  ExpectNear(ForceFor({1, 0}), Vec3(225, 0, 0), 1e-2f);
}

TEST_F(Drag, NoPushOnceTheLevelHasEnded) {
  Load();
  GameC::Instance()->LevelEnd(false);
  ExpectNear(ForceFor({3, -2}), Vec3(0.0f));
}

TEST_F(Drag, AContinuousPushChangesTheVelocityByForceTimesStepOverMass) {
  Load();
  engine::GameObject* stick = level->Stick();
  // An active hinge would constrain the body, and damping would slow it, so both are removed
  // before the velocity is compared.
  stick->GetComponent<engine::HingeJoint>()->Enabled(false);
  auto* body = stick->GetComponent<engine::Rigidbody>();
  body->Mass(2.0f);
  body->LinearDamping(0.0f);
  const Vec3 v0 = body->Velocity();
  input->OnDragAction.Invoke({1, 0});
  e.Tick(0.02f);
  // 100 N for one 0.02 s step on 2 kg: 1 m/s along the weapon's own right axis.
  ExpectNear(body->Velocity() - v0, stick->transform().Right() * 1.0f, 1e-2f);
}

}  // namespace
}  // namespace hero_test
