/*
 * Covers the screens around play: win and lose panels, the black loading cover, the restart
 * button, the loading caption and the level panel. Tests raise session or loader events, or press
 * buttons, and then look at alpha and active state at chosen moments of a fade. Several interrupt
 * a fade with its opposite and wait past the old fade's end, because a leftover animation would
 * show itself there by hiding a panel or clearing the cover.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HudFixture.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/StartForm.h"

using hud_test::HudTest;
using hud_test::kFrame;

namespace {

float Alpha(CanvasGroupUI& panel) { return panel.CanvasGroup()->Alpha(); }

class LevelEndScreen : public HudTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LevelEndScreen, ShowsOnlyTheScreenOfTheResult) {
  const bool won = GetParam();
  GameC::Instance()->LevelEnd(won);
  // WinUI and LoseUI are different types, so one side is cast to their base to give the
  // conditional a common type.
  CanvasGroupUI& shown = won ? static_cast<CanvasGroupUI&>(*win) : *lose;
  CanvasGroupUI& other = won ? static_cast<CanvasGroupUI&>(*lose) : *win;
  EXPECT_TRUE(shown.gameObject()->ActiveSelf());
  EXPECT_FALSE(other.gameObject()->ActiveSelf());
  // A moment inside the fade, with wide bounds because the frame steps do not hit an exact alpha.
  // The next wait passes its end.
  Run(0.1f);
  EXPECT_GT(Alpha(shown), 0.2f);
  EXPECT_LT(Alpha(shown), 0.8f);
  Run(0.15f);
  EXPECT_FLOAT_EQ(Alpha(shown), 1.0f);
  EXPECT_TRUE((won ? winButton : loseButton)->IsInteractable());
}

INSTANTIATE_TEST_SUITE_P(WonAndLost, LevelEndScreen, ::testing::Bool());

TEST_F(HudTest, WinButtonLeadsToTheNextLevelOnceEvenWhenPressedTwice) {
  GameC::Instance()->LevelEnd(true);
  Run(0.3f);
  Press(*winButton);
  engine->Tick(kFrame);
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_FALSE(winButton->IsInteractable());
  EXPECT_TRUE(win->gameObject()->ActiveSelf());  // still fading out
  // The panel is still active and the press lands on its disabled button. If it counted, the
  // stored level would become 2.
  Press(*winButton);
  engine->Tick(kFrame);
  EXPECT_EQ(StoredLevel(), 1);
  Run(0.3f);
  EXPECT_FALSE(win->gameObject()->ActiveSelf());
  EXPECT_EQ(levelLabel->Text(), "Level 2");
}

TEST_F(HudTest, LoseButtonRestartsTheSameLevel) {
  int starts = 0;
  GameC::Instance()->OnLevelStart.Add([&](int index) {
    EXPECT_EQ(index, 0);
    ++starts;
  });
  GameC::Instance()->LevelEnd(false);
  Run(0.3f);
  Press(*loseButton);
  // Both presses fall into one frame, so the first has to block the second at once, without
  // waiting for a tick.
  Press(*loseButton);
  engine->Tick(kFrame);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(StoredLevel(), 0);
  Run(0.3f);
  EXPECT_FALSE(lose->gameObject()->ActiveSelf());
}

TEST_F(HudTest, ShowDuringAFadeOutFadesBackInFromTheAlphaReached) {
  win->Show();
  Run(0.3f);
  win->CanvasGroupUI::Hide();  // the fade alone, without moving on
  Run(0.1f);
  const float reached = Alpha(*win);
  EXPECT_GT(reached, 0.0f);
  EXPECT_LT(reached, 1.0f);
  win->CanvasGroupUI::Show();
  // Read before any tick: showing again must carry on from the current alpha and not jump to 0 or
  // 1.
  EXPECT_NEAR(Alpha(*win), reached, 1e-4f);
  // Longer than the abandoned fade-out had left. If that fade were still running, its end would
  // deactivate the panel.
  Run(0.5f);
  EXPECT_TRUE(win->gameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(*win), 1.0f);
}

TEST_F(HudTest, HideDuringAFadeInFadesOutAndDeactivates) {
  lose->CanvasGroupUI::Show();
  Run(0.1f);
  lose->CanvasGroupUI::Hide();
  Run(0.25f);
  EXPECT_FALSE(lose->gameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(*lose), 0.0f);
}

TEST_F(HudTest, CoverSnapsOnAtLoadingAndFadesOutInAFifthOfASecond) {
  // The loader of this scene reports loaded inside the start; watch each half separately.
  LevelsController::Instance()->OnLevelLoadingStart.Invoke();
  EXPECT_EQ(cover->Color().a, 1.0f);
  EXPECT_EQ(cover->Color().r, 0.0f);
  EXPECT_FALSE(restart->IsInteractable());
  // The cover has no time limit of its own and stays opaque until the loader reports that the
  // level is loaded.
  Run(0.5f);
  EXPECT_EQ(cover->Color().a, 1.0f);

  LevelsController::Instance()->OnLevelLoaded.Invoke();
  EXPECT_TRUE(restart->IsInteractable());
  Run(0.1f);
  EXPECT_GT(cover->Color().a, 0.0f);
  EXPECT_LT(cover->Color().a, 1.0f);
  Run(0.12f);
  EXPECT_EQ(cover->Color().a, 0.0f);
}

TEST_F(HudTest, NewLoadingCoversEvenWhileTheLastFadeRuns) {
  LevelsController::Instance()->OnLevelLoaded.Invoke();
  Run(0.05f);
  LevelsController::Instance()->OnLevelLoadingStart.Invoke();
  // The interrupted fade had 0.2 - 0.05 = 0.15 s to go. Waiting 0.3 s shows that it no longer
  // touches the cover.
  Run(0.3f);
  EXPECT_EQ(cover->Color().a, 1.0f);
}

TEST_F(HudTest, SecondMenuLeavesTheFirstInPlace) {
  auto& other = engine->CreateObject("MenuUI 2").AddComponent<MenuUI>();
  EXPECT_EQ(MenuUI::Instance(), menu);
  EXPECT_EQ(menu->LevelUI(), hud);
  engine->Destroy(*menu->gameObject());
  engine->Tick(kFrame);
  // The second menu never took over the instance, so destroying the first leaves none, even though
  // the second still exists.
  EXPECT_EQ(MenuUI::Instance(), nullptr);
  engine->Destroy(*other.gameObject());
  engine->Tick(kFrame);
  GameC::Instance()->LevelEnd(true);  // a destroyed menu hears nothing
  EXPECT_FALSE(win->gameObject()->ActiveSelf());
}

struct DotsCase {
  double time;
  float speed;
  int dots;
};

class LoadingDots : public ::testing::TestWithParam<DotsCase> {};

// The count is the whole part of time × speed, wrapped into 0 to 3: 9.5 s at speed 1 gives 9,
// which wraps to 1. A negative product wraps upwards, so -1 becomes 3. A speed that is NaN or
// infinite gives 0 dots.
TEST_P(LoadingDots, StepOncePerSecondAndWrapEveryFour) {
  EXPECT_EQ(LoadingScreen::DotsAt(GetParam().time, GetParam().speed), GetParam().dots);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Times, LoadingDots,
                         ::testing::Values(DotsCase{0.0, 1, 0}, DotsCase{0.99, 1, 0}, DotsCase{1.0, 1, 1},
                                           DotsCase{1.99, 1, 1}, DotsCase{2.0, 1, 2}, DotsCase{3.0, 1, 3},
                                           DotsCase{3.99, 1, 3}, DotsCase{4.0, 1, 0}, DotsCase{9.5, 1, 1},
                                           DotsCase{1.0, 2, 2}, DotsCase{1.0, -1, 3}, DotsCase{1.0, kNaN, 0},
                                           DotsCase{1.0, kInf, 0}));

TEST_F(HudTest, LoadingCaptionAnimatesOnlyWhileActive) {
  auto& go = engine->CreateObject("Loading");
  auto& label = go.AddComponent<engine::Label>();
  auto& screen = go.AddComponent<LoadingScreen>();
  screen.loadingLabel = &label;
  const double now = engine->Time().time;
  // The caption follows the engine's clock, not the time since it was created, so the frames
  // already spent in Boot are subtracted. Stopping at 2.5 s, midway through the second with two
  // dots, leaves room for frame rounding.
  Run(static_cast<float>(2.5 - now));
  EXPECT_EQ(label.Text(), "Loading..");
  go.SetActive(false);
  // An active caption would have moved on to three dots by 3.5 s.
  Run(1.0f);
  EXPECT_EQ(label.Text(), "Loading..");
}

TEST_F(HudTest, LevelPanelShowsTheStoredLevelForItsTime) {
  auto& panel = engine->CreateObject("LevelPanel");
  auto& text = engine->CreateObject("Text", &panel.transform()).AddComponent<engine::Label>();
  auto& form = engine->CreateObject("StartForm").AddComponent<StartForm>();
  form.levelPanel = &panel;
  form.levelText = &text;
  form.textShowTime = 0.5f;
  panel.SetActive(false);
  // This panel prints the stored number as it is, unlike the HUD's level label, which adds one.
  Data().Game.Level.Value(6);
  form.InitInternal();
  EXPECT_TRUE(panel.ActiveSelf());
  form.ShowInternal();
  EXPECT_EQ(text.Text(), "6");
  // Checks at 0.4 s and 0.6 s bracket the show time of 0.5 s.
  Run(0.4f);
  EXPECT_TRUE(panel.ActiveSelf());
  Run(0.2f);
  EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
