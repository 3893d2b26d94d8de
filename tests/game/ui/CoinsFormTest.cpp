/*
 * Exercises coins from spawning to payout: bursts launched through the form, single coins flown to
 * the counter, and a world-space mover that heads for an icon on the screen. Burst tests start the
 * spawning, advance the simulated clock, and compare the live Coin objects with the stored total
 * and its label. The length of a Run decides which phase the assertions see, be it the delay,
 * flight, fade or removal, so shortening one changes what is tested. The fixture boots a new scene
 * for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HudFixture.h"
#include "game/ui/CoinMove.h"

using hud_test::HudTest;
using hud_test::kFrame;

namespace {

std::vector<Coin*> Coins(engine::Engine& e) { return e.FindObjectsOfType<Coin>(true); }

// The parameter seeds the engine's random generator, so each instance replays one fixed burst
// size.
class CoinBurst : public HudTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(CoinBurst, EveryCoinOfAKillAddsTwoToTheStoredTotal) {
  engine->GetRandom().Seed(GetParam());
  const int before = StoredCoins();
  coins->SpawnCoins({0, 0, 0}, 2.0f);
  // The burst is complete by now: the first coin comes after 0.1 s and the rest 18 ms apart, so a
  // fourth appears at about 0.1 + 3 × 0.018 = 0.154 s.
  Run(0.2f);
  const size_t flying = Coins(*engine).size();
  EXPECT_GE(flying, 2u);
  EXPECT_LE(flying, 4u);
  Run(3.0f);
  EXPECT_EQ(StoredCoins() - before, 2 * static_cast<int>(flying));
  EXPECT_EQ(coinLabel->Text(), std::to_string(StoredCoins()));
  Run(1.5f);  // faded and gone a second later
  EXPECT_TRUE(Coins(*engine).empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, CoinBurst, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

TEST_F(HudTest, BurstSizesCoverTwoToFour) {
  // Indexed by burst size. Slots 0 and 1 are there to show that such sizes do not occur.
  std::vector<bool> seen(5, false);
  for (int kill = 0; kill < 40; ++kill) {
    const size_t before = Coins(*engine).size();
    coins->SpawnCoins({0, 0, 0}, 2.0f);
    Run(0.2f);
    seen[Coins(*engine).size() - before] = true;
    // Gives this burst time to land and be removed, so that no old coin disappears between the two
    // counts of the next round and distorts the difference.
    Run(2.0f);
  }
  EXPECT_TRUE(seen[2] && seen[3] && seen[4]);
  EXPECT_FALSE(seen[0] || seen[1]);
}

TEST_F(HudTest, FirstCoinAfterATenthOfASecondThenOneEvery18Milliseconds) {
  // One-millisecond ticks are needed to resolve an 18 ms gap; a 60 Hz frame lasts almost as long
  // as the gap itself. The tolerance of 1.5 ms is one and a half ticks.
  constexpr float dt = 0.001f;
  const double start = engine->Time().time;
  coins->StartRoutine(coins->SpawningCoins({0, 0, 0}, 4, 2.0f));
  std::vector<double> made;
  // The cap of 300 ticks stops the search at 0.3 s, about twice the time the fourth coin needs, so
  // a missing coin fails the count below instead of looping for ever.
  for (int frame = 0; frame < 300 && made.size() < 4; ++frame) {
    engine->Tick(dt);
    while (made.size() < Coins(*engine).size()) made.push_back(engine->Time().time - start);
  }
  ASSERT_EQ(made.size(), 4u);
  EXPECT_NEAR(made[0], 0.100, 0.0015);
  for (size_t i = 1; i < made.size(); ++i) EXPECT_NEAR(made[i] - made[i - 1], 0.018, 0.0015);
}

TEST_F(HudTest, CoinAppearsOverTheEnemyOnTheScreen) {
  const engine::Vec3 enemy{1, 0, 5};
  coins->_coinPrefab = CoinTemplate(1.0f);  // slow enough to be seen where it appeared
  coins->StartRoutine(coins->SpawningCoins(enemy, 1, 2.0f));
  // Just past the 0.1 s delay, so the coin has had hardly any time to move.
  Run(0.11f, 0.01f);
  const auto found = Coins(*engine);
  ASSERT_EQ(found.size(), 1u);
  // The last argument of SpawningCoins is a height above the enemy: 2 lifts {1, 0, 5} to {1, 2, 5}
  // before the projection.
  const engine::Vec3 expected = engine::Camera::Main(*engine)->WorldToScreenPoint(enemy + engine::Vec3(0, 2, 0));
  // Within a pixel of that point (plus a frame of a slow flight).
  EXPECT_EQ(found[0]->transform().Parent(), &coins->transform());
  EXPECT_NEAR(found[0]->transform().Position().x, expected.x, 1.5f);
  EXPECT_NEAR(found[0]->transform().Position().y, expected.y, 1.5f);
}

TEST_F(HudTest, FlightEndsOnTheCounterWithFullScaleAndOpaqueWhite) {
  coins->StartRoutine(coins->SpawningCoins({0, 0, 0}, 1, 2.0f));
  Run(0.11f);
  // A Ref turns false once its object is gone, which lets the final check test for removal without
  // touching a destroyed coin.
  engine::Ref<Coin> coin = Coins(*engine).at(0);
  engine::Ref<engine::Image> image = coin->GetComponent<engine::Image>();
  EXPECT_FALSE(coin->Arrived());
  Run(0.6f);  // about 700 pixels at 2000 per second
  ASSERT_TRUE(coin);
  EXPECT_TRUE(coin->Arrived());
  // Local positions can be compared because the coin and the target are both children of the form.
  EXPECT_NEAR(glm::length(coin->transform().LocalPosition() - coinTarget->transform().LocalPosition()), 0.0f, 1e-3f);
  EXPECT_NEAR(image->Color().r, 1.0f, 1e-4f);
  Run(0.4f);  // faded, and gone a second after that
  ASSERT_TRUE(coin);
  // The template starts at half scale, so reaching 1 proves that the coin was scaled up on its
  // way.
  EXPECT_NEAR(coin->transform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(image->Color().a, 0.0f, 1e-4f);
  Run(1.1f);
  EXPECT_FALSE(coin);
}

// Flights without a positive duration: either there is no distance to cover, or the speed is zero
// or negative and dividing by it gives no usable time. Such a coin must still arrive and pay out.
struct InstantCase {
  const char* name;
  float speed;
  bool startOnTarget;
};

class InstantArrival : public HudTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantArrival, CoinArrivesInTheFrameItStarts) {
  auto& go = engine->Instantiate(*CoinTemplate(GetParam().speed), &coins->transform());
  if (GetParam().startOnTarget) go.transform().LocalPosition(coinTarget->transform().LocalPosition());
  const int before = StoredCoins();
  go.GetComponent<Coin>()->Move(*coinTarget);
  engine->Tick(kFrame);
  EXPECT_TRUE(go.GetComponent<Coin>()->Arrived());
  EXPECT_EQ(StoredCoins() - before, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstantArrival,
                         ::testing::Values(InstantCase{"OnTarget", 2000.0f, true},
                                           InstantCase{"ZeroSpeed", 0.0f, false},
                                           InstantCase{"NegativeSpeed", -5.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, CloseArrivalsRestartTheIconPunchFromOne) {
  coins->AddCoins();
  // Three steps of 10 ms leave the icon in the middle of its punch.
  Run(0.03f, 0.01f);
  EXPECT_GT(coinIcon->transform().LocalScale().x, 1.0f);
  coins->AddCoins();
  // Checked before the next tick: the second call has to reset the scale itself. A punch begun
  // from the enlarged scale would peak above 1.5.
  EXPECT_EQ(coinIcon->transform().LocalScale(), engine::Vec3(1.0f));
  float peak = 1.0f;
  for (int frame = 0; frame < 20; ++frame) {
    engine->Tick(0.01f);
    peak = std::max(peak, coinIcon->transform().LocalScale().x);
  }
  EXPECT_NEAR(peak, 1.5f, 0.03f);  // swells to the punch scale and returns within 0.1 s
  EXPECT_NEAR(coinIcon->transform().LocalScale().x, 1.0f, 1e-3f);
  // The two direct calls store 2 between them, whereas a single landed coin is worth 2.
  EXPECT_EQ(StoredCoins(), 2);
}

TEST_F(HudTest, LabelFollowsTheStoredTotalWhoeverChangesIt) {
  Data().Game.Coins.Value(41);
  EXPECT_EQ(coinLabel->Text(), "41");
  // Writes the label alone. The stored total is still 41, which is what Show puts back.
  coins->SetConsCount(7);
  EXPECT_EQ(coinLabel->Text(), "7");
  coins->Show();
  EXPECT_EQ(coinLabel->Text(), "41");
}

TEST_F(HudTest, BurstStopsWhenTheFormGoesAway) {
  coins->SpawnCoins({0, 0, 0}, 2.0f);
  // The form goes before the 0.1 s delay is over, so the pending routine must end without making
  // its first coin.
  engine->Destroy(*coins->gameObject());
  Run(0.5f);
  EXPECT_TRUE(Coins(*engine).empty());
  EXPECT_EQ(CoinsForm::Instance(), nullptr);
}

class WorldCoin : public HudTest {
 protected:
  CoinMove& MakeCoin(const std::string& tag, const engine::Vec3& at) {
    // The batch stays open until the function returns, so the position and the tag are set before
    // it closes.
    engine::Engine::AwakeBatch batch(*engine);
    auto& go = engine->CreateObject("WorldCoin");
    go.transform().Position(at);
    auto& mover = go.AddComponent<CoinMove>();
    mover._targetTag = tag;
    return mover;
  }
};

TEST_F(WorldCoin, WithoutATargetItStaysWhereItIs) {
  // The icon is tagged so that the Player is the one thing the mover lacks.
  coinIcon->Tag("CoinUI");
  CoinMove& mover = MakeCoin("Player", {3, 0, 20});
  Run(1.0f);
  EXPECT_EQ(mover.transform().Position(), engine::Vec3(3, 0, 20));
}

TEST_F(WorldCoin, DriftsToTheIconPointAndVanishesThere) {
  coinIcon->Tag("CoinUI");
  auto& hero = engine->CreateObject("Hero");
  hero.Tag("Player");
  hero.transform().Position({100, 0, 0});
  CoinMove& mover = MakeCoin("Player", {3, 0, 20});
  const engine::Vec3 icon = coinIcon->transform().Position();
  // Projecting the world target back to the screen must give the icon's pixel, at a depth of 5 in
  // front of the camera.
  const engine::Vec3 seen = engine::Camera::Main(*engine)->WorldToScreenPoint(mover.TargetPosition());
  EXPECT_NEAR(seen.x, icon.x, 0.5f);
  EXPECT_NEAR(seen.y, icon.y, 0.5f);
  EXPECT_NEAR(seen.z, 5.0f, 1e-3f);
  Run(3.0f);
  // The coin is switched off, not destroyed, so the reference to the mover can still be used here.
  EXPECT_FALSE(mover.gameObject()->ActiveSelf());
}

}  // namespace
