// The HUD's counters at the int limit: a coin balance near it stops there instead of turning
// negative, and the level label shows the largest level number.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "HudFixture.h"

namespace {

using hud_test::HudTest;

constexpr int kMax = std::numeric_limits<int>::max();

TEST_F(HudTest, CoinsNearTheLimitStopAtItAndAreStoredSo) {
  Data().Game.Coins.Value(2147483640);
  Run(1.5f);  // the save window closes
  for (int kill = 0; kill < 3; ++kill) coins->SpawnCoins({0, 0, 0}, 2.0f);
  Run(3.0f);
  EXPECT_EQ(StoredCoins(), kMax);
  EXPECT_EQ(coinLabel->Text(), "2147483647");
  Run(1.5f);
  EXPECT_NE(shared->values.GetString("Data").find(R"("Coins":{"Value":2147483647})"), std::string::npos)
      << shared->values.GetString("Data");
  // At the limit a coin changes nothing, so nothing more is written.
  const size_t writes = shared->dataWrites.size();
  coins->AddCoins();
  EXPECT_EQ(StoredCoins(), kMax);
  EXPECT_EQ(shared->dataWrites.size(), writes);
}

TEST_F(HudTest, TheLevelLabelOfTheLargestIndexShowsTheLargestNumber) {
  hud->SetLevel(kMax);
  EXPECT_EQ(levelLabel->Text(), "Level 2147483647");
  hud->SetLevel(kMax - 1);
  EXPECT_EQ(levelLabel->Text(), "Level 2147483647");
}

}  // namespace
