// The shipped weapon played the way a finger plays it: swipes swing it around the hero while he
// runs, the hammer's motor spins it, and the spring brings each variant back to its rest angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "HeroContentScene.h"
#include "game/hero/PlayerMove.h"
#include "game/hero/Side.h"

namespace herocontent_test {
namespace {

// The rest angle the content gives the hinge's spring; the swords' loadout moves it to 0.
constexpr float kStickRest = 15.0f;

class WeaponPlay : public HeroContentScene {
 protected:
  // The weapon's extremes of bearing and of distance from the hero over `frames` frames of `drag`.
  struct Track {
    float minBearing = 1e9f;
    float maxBearing = -1e9f;
    float minDistance = 1e9f;
    float maxDistance = -1e9f;
  };
  Track Swipe(engine::Vec2 drag, int dragFrames, int frames) {
    Track t;
    for (int i = 0; i < frames; ++i) {
      DragFrame(i < dragFrames ? drag : engine::Vec2(0.0f));
      t.minBearing = std::min(t.minBearing, BearingFromHero());
      t.maxBearing = std::max(t.maxBearing, BearingFromHero());
      t.minDistance = std::min(t.minDistance, GroundDistanceFromHero());
      t.maxDistance = std::max(t.maxDistance, GroundDistanceFromHero());
    }
    return t;
  }
};

struct SwipeCase {
  const char* name;
  float pixelsPerFrame;  // along the screen's x axis
  float reachedAtLeast;  // degrees towards the swipe's side, from straight ahead
  friend void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }
};

class Swipes : public WeaponPlay, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, SwingTheWeaponAroundTheRunningHeroWhoCarriesItAlong) {
  const SwipeCase& c = GetParam();
  Load(Weapons::SimpleStick);
  level->StartPlay();
  const Vec3 heroStart = player->transform().Position();
  // A third of a second of finger movement, then two and a half seconds of letting go.
  const Track t = Swipe({c.pixelsPerFrame, 0.0f}, 20, 170);
  if (c.pixelsPerFrame > 0.0f) {
    EXPECT_GT(t.maxBearing, c.reachedAtLeast);
  } else {
    EXPECT_LT(t.minBearing, -c.reachedAtLeast);
  }
  // The hinge's limits (80 degrees either way) hold the swing in front of the hero, whatever the
  // swipe: a wild flick may carry it a little past them, never round behind him.
  EXPECT_LT(t.maxBearing, 100.0f);
  EXPECT_GT(t.minBearing, -100.0f);
  // Circling the hero on a radius of 5 and never left behind by his run.
  EXPECT_GT(t.minDistance, 4.75f);
  EXPECT_LT(t.maxDistance, 5.25f);
  EXPECT_GT(player->transform().Position().z - heroStart.z, 15.0f);
  // Let go, it comes back to rest.
  EXPECT_NEAR(BearingFromHero(), kStickRest, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(WeaponContent, Swipes,
                         ::testing::Values(SwipeCase{"GentleRight", 6.0f, 25.0f}, SwipeCase{"BriskRight", 12.0f, 45.0f},
                                           SwipeCase{"WildRight", 45.0f, 78.0f}, SwipeCase{"GentleLeft", -6.0f, 0.0f},
                                           SwipeCase{"BriskLeft", -12.0f, 15.0f}, SwipeCase{"WildLeft", -45.0f, 78.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponPlay, TurnsWithTheHeroAtATurnPadAndFollowsHisNewHeading) {
  Load(Weapons::SimpleStick);
  level->StartPlay();
  Frame(30);
  player->GetComponent<PlayerMove>()->Rotate(Side::Right);
  const Track during = Swipe({0.0f, 0.0f}, 0, 60);
  EXPECT_GT(during.minDistance, 4.7f);
  EXPECT_LT(during.maxDistance, 5.3f);
  const Vec3 before = player->transform().Position();
  const Track after = Swipe({0.0f, 0.0f}, 0, 60);
  EXPECT_GT(player->transform().Position().x - before.x, 5.0f);  // now running along +X
  EXPECT_EQ(stick->transform().Parent(), nullptr);
  EXPECT_GT(after.minDistance, 4.7f);
  EXPECT_LT(after.maxDistance, 5.3f);
  EXPECT_NEAR(BearingFromHero(), kStickRest, 5.0f);
}

TEST_F(WeaponPlay, FinishFightSwipesSwingFartherThanTheSameSwipesOnTheRun) {
  Load(Weapons::SimpleStick);
  level->StartPlay();
  const Track run = Swipe({4.0f, 0.0f}, 15, 45);
  Frame(180);  // back at rest
  level->StartFinish();
  const Track finish = Swipe({4.0f, 0.0f}, 15, 45);
  EXPECT_GT(finish.maxBearing - kStickRest, (run.maxBearing - kStickRest) * 1.2f);
}

TEST_F(WeaponPlay, HammerSpinsRoundTheHeroOnItsMotor) {
  Load(Weapons::Thor_Hammer);
  level->StartPlay();
  // Turning is summed frame by frame, so wrapping at 180 degrees does not hide whole turns.
  float turned = 0.0f;
  float last = joint->Angle();
  float minDistance = 1e9f;
  float maxDistance = -1e9f;
  for (int i = 0; i < 180; ++i) {
    Frame();
    float step = joint->Angle() - last;
    if (step > 180.0f) step -= 360.0f;
    if (step < -180.0f) step += 360.0f;
    turned += step;
    last = joint->Angle();
    minDistance = std::min(minDistance, GroundDistanceFromHero());
    maxDistance = std::max(maxDistance, GroundDistanceFromHero());
  }
  // Three seconds: more than two full turns, all one way, round the running hero; at full spin the
  // hinge gives a little, well short of flinging the hammer off its circle.
  EXPECT_GT(turned, 720.0f);
  EXPECT_GT(minDistance, 4.8f);
  EXPECT_LT(maxDistance, 5.6f);
}

struct RestCase {
  const char* name;
  Weapons weapon;
  float rest;
  friend void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }
};

class Rests : public WeaponPlay, public ::testing::WithParamInterface<RestCase> {};

TEST_P(Rests, SpringBringsTheWeaponBackToItsRestAngleAfterASwing) {
  const RestCase& c = GetParam();
  Load(c.weapon);
  level->StartPlay();
  const Track t = Swipe({-12.0f, 0.0f}, 20, 40);
  EXPECT_LT(t.minBearing, c.rest - 25.0f);  // it did swing away
  Frame(150);
  EXPECT_NEAR(joint->Angle(), c.rest, 2.0f);
  EXPECT_NEAR(BearingFromHero(), c.rest, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(WeaponContent, Rests,
                         ::testing::Values(RestCase{"SimpleStick", Weapons::SimpleStick, kStickRest},
                                           RestCase{"Dildo", Weapons::Dildo, kStickRest},
                                           RestCase{"Sword", Weapons::Sword, 0.0f},
                                           RestCase{"Sword_Simple", Weapons::Sword_Simple, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace herocontent_test
