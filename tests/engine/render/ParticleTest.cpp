/*
 * Checks how a particle system emits, moves, ages and styles its particles. The fixture turns off
 * playing on awake and the steady rate, so a test's particles come from its own Emit calls, bursts
 * or rate. Frames of 1/60 s move the engine's time on, which makes the expected counts and
 * positions plain arithmetic. The last case feeds unusable numbers and expects the counts to stay
 * within the cap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

using engine::ParticleRange;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    ps.Main().playOnAwake = false;
    ps.Emission().rateOverTime = 0.0f;
  }
  engine::Engine e;
  engine::GameObject& go = e.CreateObject("effect");
  engine::ParticleSystem& ps = go.AddComponent<engine::ParticleSystem>();
};

struct LifetimeCase {
  float lo, hi;
};

class ParticleLifetime : public ParticleTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(ParticleLifetime, EveryParticleLivesWithinTheStartLifetimeBounds) {
  const LifetimeCase c = GetParam();
  ps.Main().startLifetime = ParticleRange::Between(c.lo, c.hi);
  ps.Main().maxParticles = 500;
  ps.Play();
  ps.Emit(300);
  float shortest = 1e9f, longest = 0.0f;
  for (const auto& p : ps.Particles()) {
    shortest = std::min(shortest, p.lifetime);
    longest = std::max(longest, p.lifetime);
  }
  EXPECT_GE(shortest, c.lo);
  EXPECT_LE(longest, c.hi);
  if (c.lo < c.hi) {
    EXPECT_GT(longest - shortest, 0.5f * (c.hi - c.lo));  // really spread, not one value
  }
  ps.Stop();
  // Enough frames for the longest life, rounded up, plus one: 0.2239 s is 13.4 frames, so 14 + 1 =
  // 15. Stop comes first because the effect loops by default and would otherwise still count as
  // playing.
  e.RunFrames(static_cast<int>(std::ceil(c.hi * 60.0f)) + 1, kFrame);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleLifetime,
                         ::testing::Values(LifetimeCase{0.1f, 0.2239f},  // weapon near the hand
                                           LifetimeCase{0.1f, 2.637f},   // weapon 20 units away
                                           LifetimeCase{0.5f, 0.5f}));

TEST_F(ParticleTest, RateAndBurstsEmitWithinMaxParticles) {
  ps.Emission().rateOverTime = 30.0f;
  ps.Emission().bursts = {{0.0f, 5}, {0.5f, 10}};
  ps.Main().startLifetime = ParticleRange::Constant(10.0f);
  ps.Main().duration = 1.0f;
  ps.Main().looping = false;
  ps.Play();
  EXPECT_EQ(ps.ParticleCount(), 5);
  e.RunFrames(30, kFrame);
  // Half a second at 30 per second gives 15, next to the bursts of 5 and 10; with 10 s lives none
  // has died.
  EXPECT_EQ(ps.ParticleCount(), 5 + 15 + 10);
  e.RunFrames(40, kFrame);  // past the one cycle: emission stops, particles live on
  EXPECT_EQ(ps.ParticleCount(), 5 + 30 + 10);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());

  // 45 are still alive, so the new 0 s burst of 5 brings the count to exactly 50. Playing again
  // keeps the living particles.
  ps.Main().maxParticles = 50;
  ps.Play();
  EXPECT_EQ(ps.ParticleCount(), 50);  // the 0 s burst stops at the cap
}

TEST_F(ParticleTest, ParticlesFlyAlongTheNodeForwardAtStartSpeed) {
  go.transform().EulerAngles(engine::Vec3(0, 90, 0));  // forward is +X
  ps.Shape().angle = 0.0f;
  ps.Main().startSpeed = ParticleRange::Constant(6.0f);
  ps.Main().startSize = ParticleRange::Between(0.2f, 0.4f);
  ps.Main().startColor = engine::Color(1, 0.5f, 0, 1);
  ps.Play();
  ps.Emit(1);
  e.RunFrames(30, kFrame);
  const auto& p = ps.Particles().at(0);
  // 6 units per second for 30 frames, or 0.5 s, is 3 units. The angle of 0 removes the cone's
  // spread, so the path runs straight along +X.
  EXPECT_NEAR(p.position.x, 3.0f, 1e-3f);
  EXPECT_NEAR(p.position.z, 0.0f, 1e-3f);
  EXPECT_NEAR(p.age, 0.5f, 1e-4f);
  EXPECT_GE(p.size, 0.2f);
  EXPECT_LE(p.size, 0.4f);
  EXPECT_EQ(p.color, engine::Color(1, 0.5f, 0, 1));
}

// Looks are worked out when the particles are read: however many frames pass unread, a read shows
// each particle as its age and the current curves make it look, and a curve changed since shows.
TEST_F(ParticleTest, ReadLooksFollowTheAgeAndTheCurvesAsTheyAreNow) {
  ps.Main().startLifetime = ParticleRange::Constant(1.0f);
  ps.Main().startSpeed = ParticleRange::Constant(0.0f);
  ps.Main().startSize = ParticleRange::Constant(2.0f);
  ps.SizeOverLifetime().keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  ps.ColorOverLifetime().keys = {{0.0f, engine::Color(1, 1, 1, 1)}, {1.0f, engine::Color(1, 1, 1, 0)}};
  ps.Play();
  ps.Emit(1);
  EXPECT_FLOAT_EQ(ps.Particles().at(0).size, 2.0f);  // at birth
  e.RunFrames(30, kFrame);                           // half its life, unread
  const engine::Particle& p = ps.Particles().at(0);
  EXPECT_NEAR(p.age, 0.5f, 1e-4f);
  EXPECT_NEAR(p.size, 1.0f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  // A single key holds for the whole life, so size is 2 * 3 = 6 at this age, with no frame run in
  // between.
  ps.SizeOverLifetime().keys = {{0.0f, 3.0f}};
  EXPECT_NEAR(ps.Particles().at(0).size, 6.0f, 1e-5f);
}

TEST_F(ParticleTest, LoopingKeepsEmittingAndDeactivationClears) {
  ps.Main().playOnAwake = true;
  ps.Main().duration = 0.5f;
  ps.Emission().rateOverTime = 20.0f;
  ps.Main().startLifetime = ParticleRange::Constant(0.25f);
  // The component was added before playOnAwake was turned on, so the object is switched off and on
  // to get a fresh activation.
  go.SetActive(false);
  go.SetActive(true);  // plays on activation
  e.RunFrames(120, kFrame);
  EXPECT_TRUE(ps.IsEmitting());
  EXPECT_GT(ps.ParticleCount(), 0);
  EXPECT_LE(ps.ParticleCount(), 6);  // 20 per second living a quarter second
  go.SetActive(false);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, NonsenseSettingsNeverCrash) {
  ps.Main().maxParticles = -3;
  ps.Main().startLifetime = ParticleRange{NAN, 2.0f};
  ps.Main().duration = 0.0f;
  ps.Emission().rateOverTime = INFINITY;
  ps.Shape().angle = 1e9f;
  ps.Play();
  e.RunFrames(5, kFrame);
  EXPECT_EQ(ps.ParticleCount(), 0);
  // The NaN lifetime and zero duration set above stay in force from here on; just the cap and the
  // rate change. Emit(20) is cut to the 10 the cap allows, and a NaN step leaves the count alone.
  ps.Main().maxParticles = 10;
  ps.Emission().rateOverTime = -1.0f;
  ps.Emit(20);
  EXPECT_EQ(ps.ParticleCount(), 10);
  ps.Simulate(NAN);
  EXPECT_EQ(ps.ParticleCount(), 10);
}

}  // namespace
