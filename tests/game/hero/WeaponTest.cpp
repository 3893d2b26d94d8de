/*
 * Checks what a weapon choice does to the stick and to the hero's skin, and how two helper
 * components move other objects. The configuration tests instantiate a template, make one call and
 * read back which children are active and how the hinge is set, without running a frame. The hand
 * target and spinner tests build bare objects and do step the engine, since their components work
 * over time. Values outside the Weapons enum are tried too, and the stick and the hero answer them
 * differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelScene.h"
#include "engine/core/Engine.h"
#include "game/hero/IKController.h"
#include "game/hero/StickRotating.h"

namespace hero_test {
namespace {

using engine::Vec3;

// A component that stands in for the sword's slicing: only its enabled flag matters here.
class Slicing : public engine::Component {};

class Loadout : public ::testing::Test {
 protected:
  Loadout() {
    e.GetLogger().SetConsole(false);
    // Without gravity no rigidbody falls while frames run, so positions change only through the
    // components under test.
    e.GetSystem<engine::PhysicsWorld>().Gravity(Vec3(0.0f));
  }
  engine::Engine e;
};

// One weapon and the stick state expected from it. In each row used here either the limits or the
// motor is on, not both: the hammer's hinge is driven by the motor, the others are held by limits.
struct StickCase {
  const char* name;
  Weapons weapon;
  const char* shown;  // "" for none
  bool limits;
  bool motor;
  float springTarget;
  bool slicing;
};

class StickKinds : public Loadout, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickKinds, InitStickShowsOneVariantAndSetsTheHinge) {
  const StickCase& c = GetParam();
  engine::GameObject& stick = e.Instantiate(*StickTemplate());
  auto& slicing = stick.AddComponent<Slicing>();
  // Starts disabled, so finding it enabled later can only be the work of InitStick.
  slicing.Enabled(false);
  auto* config = stick.GetComponent<StickConfiguration>();
  config->_sliceSwordComponent = &slicing;
  config->InitStick(c.weapon);

  // All five variants are checked, so one left active beside the right one fails as well. For the
  // out-of-range weapon none may be active, yet the hinge still gets its limits and the target of
  // 30.
  for (const char* v : {"SimpleStick", "Dildo", "ThorHammer", "Sword", "SwordSimple"}) {
    EXPECT_EQ(Child(stick, v)->ActiveSelf(), std::string(v) == c.shown) << v;
  }
  auto* joint = stick.GetComponent<engine::HingeJoint>();
  EXPECT_EQ(joint->UseLimits(), c.limits);
  EXPECT_EQ(joint->UseMotor(), c.motor);
  EXPECT_FLOAT_EQ(joint->Spring().targetPosition, c.springTarget);
  EXPECT_FLOAT_EQ(joint->Spring().spring, 40.0f);
  EXPECT_FLOAT_EQ(joint->Spring().damper, 4.0f);
  EXPECT_EQ(slicing.Enabled(), c.slicing);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StickKinds,
    ::testing::Values(StickCase{"SimpleStick", Weapons::SimpleStick, "SimpleStick", true, false, 30.0f, false},
                      StickCase{"Thor_Hammer", Weapons::Thor_Hammer, "ThorHammer", false, true, 30.0f, false},
                      StickCase{"Sword", Weapons::Sword, "Sword", true, false, 0.0f, true},
                      StickCase{"Dildo", Weapons::Dildo, "Dildo", true, false, 30.0f, false},
                      StickCase{"Sword_Simple", Weapons::Sword_Simple, "SwordSimple", true, false, 0.0f, true},
                      StickCase{"OutOfRange", static_cast<Weapons>(7), "", true, false, 30.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The slicing component is not assigned here, so InitStick has to cope without one and still move
// the spring target to the sword's 0 instead of 30.
TEST_F(Loadout, SwordWithoutSlicingComponentStillSetsTheSpring) {
  engine::GameObject& stick = e.Instantiate(*StickTemplate());
  stick.GetComponent<StickConfiguration>()->InitStick(Weapons::Sword);
  EXPECT_FLOAT_EQ(stick.GetComponent<engine::HingeJoint>()->Spring().targetPosition, 0.0f);
}

struct SkinCase {
  const char* name;
  Weapons weapon;
  const char* skin;
};

class Skins : public Loadout, public ::testing::WithParamInterface<SkinCase> {};

// The sword is left out because its skin is drawn at random. An out-of-range weapon falls back to
// Stickman, whereas the stick shows no variant for one.
TEST_P(Skins, EveryWeaponButTheSwordAlwaysGivesTheSameSkin) {
  engine::GameObject& hero = e.Instantiate(*HeroTemplate());
  // Twenty calls on the same hero would bring out a random choice. The check follows the loop, so
  // a wrong skin that one call switched on and no later call switched off is still caught.
  for (int i = 0; i < 20; ++i) hero.GetComponent<PlayerConfiguration>()->SetPlayerModel(GetParam().weapon);
  for (const char* s : {"Stickman", "Girl", "Thor", "Vader", "Jedi"}) {
    EXPECT_EQ(Child(hero, s)->ActiveSelf(), std::string(s) == GetParam().skin) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Weapons, Skins,
                         ::testing::Values(SkinCase{"SimpleStick", Weapons::SimpleStick, "Stickman"},
                                           SkinCase{"Thor_Hammer", Weapons::Thor_Hammer, "Thor"},
                                           SkinCase{"Dildo", Weapons::Dildo, "Girl"},
                                           SkinCase{"Sword_Simple", Weapons::Sword_Simple, "Stickman"},
                                           SkinCase{"OutOfRange", static_cast<Weapons>(9), "Stickman"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loadout, SwordShowsVaderAboutHalfTheTimeAndJediOtherwise) {
  engine::GameObject& hero = e.Instantiate(*HeroTemplate());
  auto* skins = hero.GetComponent<PlayerConfiguration>();
  int vader = 0;
  constexpr int kDraws = 400;
  for (int i = 0; i < kDraws; ++i) {
    // Both skins are switched off before each draw, so what is active afterwards comes from this
    // draw alone and exactly one of the two must be.
    Child(hero, "Vader")->SetActive(false);
    Child(hero, "Jedi")->SetActive(false);
    skins->SetPlayerModel(Weapons::Sword);
    const bool v = Child(hero, "Vader")->ActiveSelf();
    EXPECT_NE(v, Child(hero, "Jedi")->ActiveSelf());
    vader += v ? 1 : 0;
  }
  // The count must lie between 160 and 240. For 400 even draws the mean is 200 and the standard
  // deviation 10, so the limits are four deviations away and a chance failure is very rare.
  EXPECT_GT(vader, kDraws * 4 / 10);
  EXPECT_LT(vader, kDraws * 6 / 10);
  EXPECT_FALSE(Child(hero, "Stickman")->ActiveSelf());
}

TEST_F(Loadout, HandTargetFollowsTheWeaponOnlyOnceGivenIt) {
  auto& hero = e.CreateObject("Hero");
  auto& handTarget = e.CreateObject("HandTarget");
  handTarget.transform().Position(Vec3(0, 1, 0));
  auto& ik = hero.AddComponent<IKController>();
  ik._objectTarget = &handTarget;
  auto& weapon = e.CreateObject("Weapon");
  weapon.transform().Position(Vec3(2, 1, 5));
  weapon.transform().EulerAngles(Vec3(0, 45, 0));
  e.RunFrames(5);
  EXPECT_EQ(handTarget.transform().Position(), Vec3(0, 1, 0));

  ik.SetTarget(&weapon.transform());
  // Two positions in turn show that the target keeps following; a single copy made in SetTarget
  // would stay at z = 5.
  for (float z : {5.5f, 7.0f}) {
    weapon.transform().Position(Vec3(2, 1, z));
    e.Tick(0.02f);
    EXPECT_EQ(handTarget.transform().Position(), Vec3(2, 1, z));
  }
  // Position only: the hand target keeps its own rotation.
  EXPECT_NEAR(handTarget.transform().EulerAngles().y, 0.0f, 1e-4f);
}

// Sixty frames of 1/60 s at 90 degrees a second add up to 90 degrees. The node stands 3 units from
// the origin, so a turn about the origin would carry it to z = -3; its unchanged position shows
// that it turns on the spot. The component sits on another object and turns the node given as
// _parent.
TEST_F(Loadout, SpinnerTurnsAboutWorldUpThroughItsOwnPosition) {
  auto& spinner = e.CreateObject("Spinner");
  auto& node = e.CreateObject("Node");
  node.transform().Position(Vec3(3, 0, 0));
  auto& rotating = spinner.AddComponent<StickRotating>();
  rotating._rotatingSpeed = 90.0f;
  rotating._parent = &node;
  e.RunFrames(60, 1.0f / 60.0f);
  EXPECT_NEAR(node.transform().EulerAngles().y, 90.0f, 1e-2f);
  EXPECT_EQ(node.transform().Position(), Vec3(3, 0, 0));
}

}  // namespace
}  // namespace hero_test
