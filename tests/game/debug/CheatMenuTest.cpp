/*
 * Works the cheat menu with simulated finger presses on the shipped main scene and checks what its
 * buttons do to the level, the save data and the analytics. SetUp boots into the first level, a
 * long hold on the opener shows the menu, and taps do the rest. Outcomes are read from the live
 * save document, from the store in `shared`, which outlives the engine, and from the recorded
 * events. The tests of the wipe also drop the engine and boot a new one on the same store, to see
 * what a later launch would find.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedMainScene.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/WinUI.h"

namespace {

using debug_test::kFrame;

// Object() compares whole paths from the root down, so renaming or moving a parent breaks these as
// well.
constexpr const char* kOpener = "Canvas/CheatOpener";
constexpr const char* kMenu = "Canvas/CheatMenu";

class CheatMenuTest : public debug_test::ShippedMainScene {
 protected:
  void SetUp() override { Boot(); }
  bool MenuOpen() { return Object(kMenu).ActiveSelf(); }
  // A failed ASSERT here leaves only this helper, and the calling test runs on with the menu
  // closed.
  void OpenMenu() {
    Hold(kOpener, 1.2f);
    ASSERT_TRUE(MenuOpen());
  }
};

TEST_F(CheatMenuTest, TheOpenerAndTheQAButtonLieOverNothingElsesPresses) {
  const std::vector<std::string> elements = {kOpener, "Canvas/QAConsole/ShowButton", "Canvas/RestartButton",
                                             "Canvas/MediationDebugger"};
  for (const std::string& path : elements) {
    // The raycast gives the element that would take a press at that point, so anything lying over
    // the centre shows up as a different object.
    engine::GameObject* hit = Pointer().Raycast(Centre(path));
    ASSERT_NE(hit, nullptr) << path;
    EXPECT_EQ(hit, &Object(path)) << path << " is covered by " << hit->Name();
  }
}

TEST_F(CheatMenuTest, AHoldShorterThanASecondOpensNothing) {
  Hold(kOpener, 0.9f);
  engine->RunSeconds(1.0f);  // the timer of the lifted finger must not fire later
  EXPECT_FALSE(MenuOpen());
}

TEST_F(CheatMenuTest, AHeldFingerOpensTheMenuOnceTheSecondHasPassed) {
  const engine::Vec2 at = Centre(kOpener);
  Pointer().PointerDown(at);
  // 0.95 s and then 0.1 s put the checks just before and just after the one-second mark. With the
  // last 0.45 s the finger has been down for 1.5 s when it lifts.
  engine->RunSeconds(0.95f);
  EXPECT_FALSE(MenuOpen());
  engine->RunSeconds(0.1f);
  EXPECT_TRUE(MenuOpen()) << "the menu opens while the finger is still down";
  engine->RunSeconds(0.45f);
  Pointer().PointerUp(at);
  engine->Tick(kFrame);
  EXPECT_TRUE(MenuOpen()) << "lifting the finger after 1.5 s changes nothing";
}

TEST_F(CheatMenuTest, CloseHidesTheMenuAndAnotherHoldOpensItAgain) {
  OpenMenu();
  Tap("Canvas/CheatMenu/CloseMenu");
  EXPECT_FALSE(MenuOpen());
  Hold(kOpener, 1.5f);
  EXPECT_TRUE(MenuOpen());
  Tap("Canvas/CheatMenu/ChangeFPS");  // does nothing, and the menu stays
  EXPECT_TRUE(MenuOpen());
}

TEST_F(CheatMenuTest, WinEndsTheLevelAsARealWin) {
  OpenMenu();
  Tap("Canvas/CheatMenu/Win");
  // The events number levels from 1 while the saved Level starts at 0, so the first level is
  // reported as 1.
  EXPECT_EQ(Events("events", "level_"),
            (std::vector<std::string>{R"(level_started {"level_id":1})", R"(level_completed {"level_id":1})"}));
  const std::vector<std::string> progression = Events("progression");
  ASSERT_FALSE(progression.empty());
  EXPECT_NE(progression.back().find("Level_1"), std::string::npos) << progression.back();
  // rfind with position 0 can match only at the start, so this asks whether the entry begins with
  // "complete".
  EXPECT_EQ(progression.back().rfind("complete", 0), 0u) << progression.back();
  // A missing key would give the default 1, so reading 2 shows that the win wrote it.
  EXPECT_EQ(shared->values.GetInt("AH_GA_Level", 1), 2);
  WinUI& win = *MenuUI::Instance()->winUI;
  EXPECT_TRUE(win.gameObject()->ActiveSelf());
  EXPECT_FALSE(MenuUI::Instance()->loseUI->gameObject()->ActiveSelf());
  EXPECT_EQ(Data().Game.Level.Value(), 1) << "a win is kept at once";

  // The tester closes the menu and goes on from the win screen to the next level.
  Tap("Canvas/CheatMenu/CloseMenu");
  engine->RunSeconds(0.5f);
  Tap("Canvas/WinUI/ContinueButton");
  RunUntilLoaded();
  // The win has already moved Level from 0 to 1, and continuing must not add to it again. The
  // scene to load is Level + 1, hence position 2 beside the main scene at 0.
  EXPECT_EQ(Data().Game.Level.Value(), 1);
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{0, 2}));
}

TEST_F(CheatMenuTest, LoseEndsTheLevelAsALoss) {
  OpenMenu();
  Tap("Canvas/CheatMenu/Lose");
  EXPECT_EQ(Events("events", "level_"),
            (std::vector<std::string>{R"(level_started {"level_id":1})", R"(level_failed {"level_id":1})"}));
  EXPECT_TRUE(MenuUI::Instance()->loseUI->gameObject()->ActiveSelf());
  EXPECT_FALSE(MenuUI::Instance()->winUI->gameObject()->ActiveSelf());
  EXPECT_EQ(Data().Game.Level.Value(), 0);
}

TEST_F(CheatMenuTest, ClearPrefsEmptiesTheStoreWhileTheGameKeepsItsDocument) {
  Data().Game.Coins.Value(120);
  Data().Game.Level.Value(4);
  // A key outside the save document, to show that the wipe empties the whole store and not just
  // "Data".
  shared->values.SetInt("session_count", 3);
  engine->RunSeconds(1.5f);  // the save window closes on the last change
  ASSERT_NE(shared->values.GetString("Data").find(R"("Coins":{"Value":120})"), std::string::npos);
  OpenMenu();
  Tap("Canvas/CheatMenu/ClearPrefs");
  EXPECT_TRUE(shared->values.Keys().empty());
  EXPECT_EQ(Data().Game.Coins.Value(), 120);
  EXPECT_EQ(Data().Game.Level.Value(), 4);

  // The next launch starts fresh.
  engine.reset();
  levelsLoaded = 0;
  Boot();
  // Zeros here, not 4 and 120, also show that the old engine did not write its live document back
  // while shutting down.
  EXPECT_EQ(Data().Game.Level.Value(), 0);
  EXPECT_EQ(Data().Game.Coins.Value(), 0);
}

TEST_F(CheatMenuTest, AChangeWaitingToBeWrittenDoesNotUndoTheWipe) {
  OpenMenu();
  Data().Game.Coins.Value(7);  // the last coins of a kill land
  Data().Game.Coins.Value(9);  // waits for the save window to close
  // A write must still be pending when the wipe comes, or the checks that follow would pass
  // without testing anything.
  ASSERT_TRUE(SaveLoadSystem::Instance()->NeedSave());
  Tap("Canvas/CheatMenu/ClearPrefs");
  engine->RunSeconds(2.0f);  // the window closes
  EXPECT_FALSE(shared->values.HasKey("Data"));
  engine.reset();  // quit
  // Quitting is the other moment at which the pending 9 coins could be written back into the
  // emptied store.
  EXPECT_FALSE(shared->values.HasKey("Data"));

  // A change made after the wipe writes the whole document again.
  levelsLoaded = 0;
  Boot();
  OpenMenu();
  Tap("Canvas/CheatMenu/ClearPrefs");
  Data().Game.Coins.Value(3);
  // No frame has run since the change, so this write happens at once and does not wait for the
  // save window.
  EXPECT_NE(shared->values.GetString("Data").find(R"("Coins":{"Value":3})"), std::string::npos);
}

}  // namespace
