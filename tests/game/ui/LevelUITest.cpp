/*
 * Follows the in-game HUD through kills, pauses, level ends and restarts: the combo count with its
 * colour, font and shake, the praise popup, the best score and the tap prompt. Kills are fed
 * straight to the HUD, and simulated time then decides whether a combo goes on or runs out three
 * seconds after the last kill. Level results and restarts go through the game session, so the
 * HUD's subscriptions are tested along with its display.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"

using hud_test::HudTest;
using hud_test::kBase;
using hud_test::kFrame;
using hud_test::kSecond;
using hud_test::kThird;

namespace {

// Drops the fade from a colour, because the combo label's alpha changes with time while its tint
// does not.
engine::Color Opaque(const engine::Color& c) { return c.WithAlpha(1.0f); }

TEST_F(HudTest, LevelStartShowsTheLevelNumberAndAnEmptyCombo) {
  EXPECT_EQ(levelLabel->Text(), "Level 1");
  EXPECT_EQ(combo->Text(), "0");
  EXPECT_EQ(best->Text(), "0");
  EXPECT_TRUE(tap->gameObject()->ActiveSelf());
  EXPECT_EQ(combo->Alpha(), 0.0f);
  EXPECT_EQ(hud->ComboFontStartSize(), 40.0f);
}

TEST_F(HudTest, PraiseComesAtTheTenthAndTwentiethKillWhileColoursLast) {
  for (int kill = 1; kill <= 30; ++kill) {
    // Cleared before each kill, so any text found after the tick was set by that kill.
    praise->Text("");
    Kill();
    engine->Tick(kFrame);
    const bool praised = !praise->Text().empty();
    SCOPED_TRACE("kill " + std::to_string(kill));
    EXPECT_EQ(praised, kill == 10 || kill == 20);
    // Kills 1 to 9 keep the first colour, 10 to 19 the second, and from 20 on the third. Kill 30
    // has no further colour to move to and earns no praise.
    const engine::Color expected = kill < 10 ? kBase : kill < 20 ? kSecond : kThird;
    EXPECT_EQ(Opaque(combo->Color()), expected);
  }
  EXPECT_EQ(combo->Text(), "30");
}

TEST_F(HudTest, PraisePopupGrowsHoldsAndShrinks) {
  for (int kill = 0; kill < 10; ++kill) Kill();
  Run(0.9f);
  EXPECT_NEAR(perfect->transform().LocalScale().x, 1.0f, 0.01f);
  Run(1.2f);  // the shrink started at 1 s and is most of the way down
  EXPECT_LT(perfect->transform().LocalScale().x, 0.1f);
}

TEST_F(HudTest, BestComboRisesOnlyWhenAComboEndsHigher) {
  for (int kill = 0; kill < 25; ++kill) {
    Kill();
    engine->Tick(kFrame);
  }
  EXPECT_EQ(hud->MaxComboScore(), 0);  // still running
  // Three seconds without a kill end the combo, and that is when the best score is updated.
  Run(3.0f);
  EXPECT_EQ(hud->ComboScore(), 0);
  EXPECT_EQ(hud->MaxComboScore(), 25);
  EXPECT_EQ(best->Text(), "25");
  EXPECT_EQ(Opaque(combo->Color()), kBase);
  Run(0.5f);  // the best label's punch has settled

  for (int kill = 0; kill < 12; ++kill) {
    Kill();
    engine->Tick(kFrame);
  }
  bool punched = false;
  // Four seconds outlast the combo of 12. The scale is sampled on each frame because a punch is
  // short and would be over by the end of the loop.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    engine->Tick(kFrame);
    punched = punched || best->transform().LocalScale() != engine::Vec3(1.0f);
  }
  EXPECT_EQ(hud->MaxComboScore(), 25);
  EXPECT_EQ(best->Text(), "25");
  EXPECT_FALSE(punched);
}

TEST_F(HudTest, KillsLessThanThreeSecondsApartKeepTheCombo) {
  for (int kill = 0; kill < 4; ++kill) {
    Kill();
    Run(2.5f);
  }
  EXPECT_EQ(hud->ComboScore(), 4);
  EXPECT_GT(combo->Alpha(), 0.0f);
  // Brings the time since the last kill to 2.5 + 0.6 = 3.1 s, just over the limit. The four kills
  // together took 10 s, so the timer must have restarted with each one.
  Run(0.6f);
  EXPECT_EQ(hud->ComboScore(), 0);
  EXPECT_EQ(hud->MaxComboScore(), 4);
  EXPECT_EQ(combo->Alpha(), 0.0f);
  EXPECT_EQ(combo->Text(), "4");  // the label keeps its last number
}

TEST_F(HudTest, ComboFontGrowsUpToTwiceItsStartAndShrinksOnlyAtLevelStart) {
  combo->FontSizeMax(4.0f);
  hud->SetLevel(0);  // the start size stays the one taken at initialisation
  EXPECT_EQ(combo->FontSizeMax(), 40.0f);

  for (int kill = 0; kill < 20; ++kill) Kill();
  // Twenty kills add 8 to 40, or 0.4 each, which is one per cent of the starting size. Compounding
  // would give about 48.8. The cap of 80 is thus reached after 100 kills.
  EXPECT_NEAR(combo->FontSizeMax(), 48.0f, 1e-3f);
  for (int kill = 0; kill < 200; ++kill) Kill();
  EXPECT_NEAR(combo->FontSizeMax(), 80.0f, 1e-3f);
  Run(3.5f);  // the combo ends; the font keeps its growth
  EXPECT_NEAR(combo->FontSizeMax(), 80.0f, 1e-3f);
  Kill();
  EXPECT_NEAR(combo->FontSizeMax(), 80.0f, 1e-3f);

  GameC::Instance()->RestartLevel();
  EXPECT_NEAR(combo->FontSizeMax(), 40.0f, 1e-3f);
}

class LevelEndCombo : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelEndCombo, EndsTheRunningComboAndRecordsIt) {
  for (int kill = 0; kill < 7; ++kill) Kill();
  // No time passes between the kills and this call, so it is the level end, not the three-second
  // limit, that closes the combo.
  GameC::Instance()->LevelEnd(GetParam());
  EXPECT_EQ(hud->ComboScore(), 0);
  EXPECT_EQ(hud->MaxComboScore(), 7);
  EXPECT_EQ(best->Text(), "7");
  engine->Tick(kFrame);
  EXPECT_EQ(combo->Alpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(WonAndLost, LevelEndCombo, ::testing::Bool());

TEST_F(HudTest, ShakeMovesTheComboLabelAndSettlesWhereItStarted) {
  const engine::Vec3 home = combo->transform().Position();
  for (int kill = 0; kill < 5; ++kill) Kill();
  engine->Tick(kFrame);
  EXPECT_NE(combo->transform().Position(), home);
  Run(2.0f);  // 10 strength at 8 per second
  const engine::Vec3 settled = combo->transform().Position();
  EXPECT_NEAR(settled.x, home.x, 1e-3f);
  EXPECT_NEAR(settled.y, home.y, 1e-3f);
}

TEST_F(HudTest, LevelStartPutsAShakenLabelBack) {
  const engine::Vec3 home = combo->transform().Position();
  for (int kill = 0; kill < 8; ++kill) Kill();
  engine->Tick(kFrame);
  GameC::Instance()->RestartLevel();
  // Too short for the shake to die out by itself, since five kills already shake for 10 / 8 = 1.25
  // s. The label is home because the level start put it there.
  Run(0.5f);
  EXPECT_NEAR(combo->transform().Position().x, home.x, 1e-3f);
  EXPECT_NEAR(combo->transform().Position().y, home.y, 1e-3f);
}

TEST_F(HudTest, FirstDragStartsTheRunAndLaterDragsDoNothing) {
  int starts = 0;
  level->OnStartPlay.Add([&] { ++starts; });
  InputSystem::Instance()->OnDragAction.Invoke({12, 0});
  EXPECT_TRUE(level->IsGameGoes);
  EXPECT_FALSE(tap->gameObject()->ActiveSelf());
  // Shown again by hand, so a second drag that repeated the start would give itself away by hiding
  // it.
  tap->gameObject()->SetActive(true);
  InputSystem::Instance()->OnDragAction.Invoke({0, -4});
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(tap->gameObject()->ActiveSelf());
}

TEST_F(HudTest, DragOnTheScreenReachesTheHudThroughPointerInput) {
  auto& events = engine->GetSystem<engine::UiEventSystem>();
  // Goes through real pointer events instead of invoking the drag action, so the input surface and
  // its raycast are covered as well.
  events.PointerDown({360, 400});
  engine->Tick(kFrame);
  events.PointerMove({360, 460});
  engine->Tick(kFrame);
  EXPECT_TRUE(level->IsGameGoes);
  events.PointerUp({360, 460});
  engine->Tick(kFrame);
}

TEST_F(HudTest, RestartButtonRestartsTheLevel) {
  int starts = 0;
  // Added after Boot, so the start of level 0 is not counted.
  GameC::Instance()->OnLevelStart.Add([&](int) { ++starts; });
  Press(*restart);
  engine->Tick(kFrame);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(StoredLevel(), 0);
}

}  // namespace
