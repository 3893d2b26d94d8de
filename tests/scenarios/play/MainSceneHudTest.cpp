// The main scene's screen on the shipped content, while the bot plays: the settings panel, the
// first-level hint and the run's progress bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/flow/LevelController.h"
#include "game/save/SLS.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/RunProgress.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/Tutorial_HoldToMove.h"

namespace {

// Nothing boots by itself: a test calls Start() first, since E() and Find() go through `session`,
// which is null until then.
class MainSceneHud : public ::testing::Test {
 protected:
  void Start() {
    bot::SessionOptions options;
    options.content = SWINGRUN_CONTENT_DIR;
    options.fresh = true;
    // A fixed seed, so that each run of the test asks the bot for the same play.
    options.seed = 7;
    options.levelTimeLimit = 180.0f;
    session = std::make_unique<bot::BotSession>(options);
    std::string error;
    ASSERT_TRUE(session->Boot(&error)) << error;
  }
  engine::Engine& E() { return session->Engine(); }
  template <class T>
  T* Find() {
    return E().FindObjectOfType<T>(true);
  }

  std::unique_ptr<bot::BotSession> session;
};

// One session serves three levels: the first is watched frame by frame, the second is played
// through, and the third is only entered. The profile must carry over between them, so Start() is
// called just once.
TEST_F(MainSceneHud, AFreshProfileSeesTheHintUntilPlayStartsAndTheBarFillsOnTheWayToTheFinish) {
  Start();
  auto* settings = Find<SettingsUI>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->settingsOpened);
  EXPECT_FLOAT_EQ(settings->underlayImage->Alpha(), 0.0f);
  EXPECT_FALSE(settings->vibrationButton->gameObject()->ActiveInHierarchy());
  EXPECT_TRUE(settings->settings->gameObject()->ActiveInHierarchy());

  auto* hint = Find<Vantle::UI::Tutorial_HoldToMove>();
  auto* progress = Find<RunProgress>();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(progress, nullptr);
  // These flags gather what happened in any frame, because the checks come only after the loop.
  bool hintShown = false;
  bool hintDuringPlay = false;
  float highest = 0.0f;
  bool fell = false;
  // At most 10,800 frames, which is the 180 s level limit at 60 frames a second. A level that
  // never ends leaves Results() empty and fails the assert below.
  for (int frame = 0; frame < 60 * 180 && session->Results().empty(); ++frame) {
    session->Frame();
    const bool shown = hint->gameObject()->ActiveInHierarchy();
    hintShown = hintShown || shown;
    LevelController* level = LevelController::Instance();
    if (level && level->IsGameGoes && shown) hintDuringPlay = true;
    // Compared with the highest value so far, so a single step back is kept: 0.40, 0.50, 0.45 sets
    // `fell` for good. With `fell` false, the highest value is also the last one, which is why the
    // bar's text can be expected to read 100 %.
    if (progress->Progress() < highest) fell = true;
    highest = std::max(highest, progress->Progress());
  }
  ASSERT_FALSE(session->Results().empty());
  EXPECT_TRUE(hintShown);
  EXPECT_FALSE(hintDuringPlay);
  EXPECT_FALSE(fell);
  EXPECT_FLOAT_EQ(highest, 1.0f);
  EXPECT_EQ(progress->progressBar->text->Text(), "100 %");
  EXPECT_EQ(SLS::Data()->TutorialData.Passed.Value(), std::vector<int>{0});

  // The next level of the same profile starts without the hint, with an empty bar.
  ASSERT_TRUE(session->PlayLevels(1));
  EXPECT_FALSE(hintShown && hint->gameObject()->ActiveInHierarchy());
  // Kept only to be compared, never dereferenced: the wait ends when Instance() answers something
  // else, or after 600 frames.
  const LevelController* second = LevelController::Instance();
  for (int frame = 0; frame < 60 * 10 && LevelController::Instance() == second; ++frame) session->Frame();
  ASSERT_NE(LevelController::Instance(), second);
  EXPECT_FALSE(hint->gameObject()->ActiveInHierarchy());
  EXPECT_LT(progress->Progress(), 0.1f);
}

}  // namespace
