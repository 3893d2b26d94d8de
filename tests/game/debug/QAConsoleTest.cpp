/*
 * Types scene numbers into the tester's console on the shipped main scene and checks which are
 * accepted and what they change. TypeAndLoad takes each entry from the show button through the
 * focused field to the load button. An accepted number is saved as the level, its scene is loaded
 * beside the main one and the panel closes. A refused one leaves document, store and scenes as
 * they were, and the open panel gives the reason. The number is a position in the scene list,
 * where 0 is the main scene, so levels run from 1 to the count less one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedMainScene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/debug/QAConsole.h"
#include "game/flow/LevelController.h"

namespace {

using debug_test::kFrame;

constexpr const char* kShow = "Canvas/QAConsole/ShowButton";
constexpr const char* kPanel = "Canvas/QAConsole/Panel";
constexpr const char* kField = "Canvas/QAConsole/Panel/LevelInput";
constexpr const char* kLoad = "Canvas/QAConsole/Panel/LoadButton";
constexpr const char* kMessage = "Canvas/QAConsole/Panel/Message";

class QAConsoleTest : public debug_test::ShippedMainScene {
 protected:
  void SetUp() override { Boot(); }
  bool PanelOpen() { return Object(kPanel).ActiveSelf(); }
  // What a tester does: open the console, tap the field, type, press load.
  void TypeAndLoad(const std::string& typed) {
    // The show button toggles, so tapping it with the panel still open after a refusal would close
    // the panel.
    if (!PanelOpen()) Tap(kShow);
    ASSERT_TRUE(PanelOpen());
    Tap(kField);
    engine::InputField& field = Get<engine::InputField>(kField);
    ASSERT_TRUE(field.IsFocused());
    field.Type(typed);
    Tap(kLoad);
  }
  std::string Message() { return Get<engine::Label>(kMessage).Text(); }
};

TEST_F(QAConsoleTest, TheShowButtonOpensAndClosesThePanel) {
  EXPECT_FALSE(PanelOpen());
  Tap(kShow);
  EXPECT_TRUE(PanelOpen());
  Tap(kShow);
  EXPECT_FALSE(PanelOpen());
}

TEST_F(QAConsoleTest, ANumberStoresItAndLoadsThatScenePosition) {
  ASSERT_EQ(LoadedScenes(), (std::vector<int>{0, 1}));
  const size_t startsBefore = Events("events", "level_started").size();
  TypeAndLoad("3");
  EXPECT_EQ(Get<engine::Label>("Canvas/QAConsole/Panel/LevelInput/Text").Text(), "3") << "the field shows the typing";
  EXPECT_FALSE(PanelOpen());
  // The console's own flag must agree with the panel; if they fell apart, the next press of the
  // show button could need repeating.
  EXPECT_FALSE(Get<QAConsole>("Canvas/QAConsole").IsOpen());
  EXPECT_EQ(Data().Game.Level.Value(), 3);
  EXPECT_NE(shared->values.GetString("Data").find(R"("Level":{"Value":3})"), std::string::npos);
  // The scene change takes some frames, so the list is read only after a few have run.
  engine->RunFrames(5);
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{0, 3}));
  // The console goes around the level flow: no level start is announced.
  EXPECT_EQ(Events("events", "level_started").size(), startsBefore);
  engine->RunFrames(5);
  ASSERT_NE(LevelController::Instance(), nullptr);
  EXPECT_NE(LevelController::Instance()->Player(), nullptr) << "the loaded level brings in its hero";

  Tap(kShow);
  EXPECT_TRUE(PanelOpen()) << "one press opens the console again";
}

// The console saves the position itself, 3, while the game's own flow loads the saved level plus
// one. The win raises 3 to 4, and the next level is therefore position 5, not 4.
TEST_F(QAConsoleTest, AfterAJumpTheGameGoesOnFromTheStoredLevel) {
  TypeAndLoad("3");
  engine->RunFrames(10);
  GameC::Instance()->LevelEnd(true);
  GameC::Instance()->NextLevel();
  RunUntilLoaded();
  EXPECT_EQ(Data().Game.Level.Value(), 4);
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{0, 5}));
}

TEST_F(QAConsoleTest, TheLastLevelSceneIsAccepted) {
  const int last = engine->Scenes().SceneCountInList() - 1;
  // Positions start at 0, so the last is the count less one. The blanks on both sides check that
  // they do not spoil the number.
  TypeAndLoad(" " + std::to_string(last) + " ");
  engine->RunFrames(5);
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{0, last}));
  EXPECT_EQ(Data().Game.Level.Value(), last);
}

struct Refused {
  const char* typed;
  const char* why;  // a piece of the message shown
};

class QAConsoleRefusesTest : public QAConsoleTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(QAConsoleRefusesTest, LeavesStoreAndScenesAloneAndSaysWhy) {
  Data().Game.Level.Value(2);
  // The change to level 2 has to be written out before the baseline is taken; a late write would
  // otherwise look like one made by the refused entry.
  engine->RunSeconds(1.5f);
  const std::string stored = shared->values.GetString("Data");
  // Counting the writes also catches a rewrite of the same text, which comparing the stored
  // strings would miss.
  const size_t writes = shared->dataWrites.size();
  const std::vector<int> scenes = LoadedScenes();

  TypeAndLoad(GetParam().typed);
  engine->RunFrames(10);
  EXPECT_TRUE(PanelOpen());
  EXPECT_TRUE(Get<QAConsole>("Canvas/QAConsole").IsOpen());
  EXPECT_NE(Message().find(GetParam().why), std::string::npos) << Message();
  const std::string accepted = "1 to " + std::to_string(engine->Scenes().SceneCountInList() - 1);
  EXPECT_NE(Message().find(accepted), std::string::npos) << "the message names what is accepted: " << Message();
  EXPECT_EQ(Data().Game.Level.Value(), 2);
  EXPECT_EQ(shared->dataWrites.size(), writes);
  EXPECT_EQ(shared->values.GetString("Data"), stored);
  EXPECT_EQ(LoadedScenes(), scenes);
}

// Signs, exponents and fractions count as no whole number, so "-1" gets that message and not the
// one about a lacking scene. 99999999999 does not fit in 32 bits, yet it must be reported with all
// its digits and not wrap round to some valid position.
INSTANTIATE_TEST_SUITE_P(Inputs, QAConsoleRefusesTest,
                         ::testing::Values(Refused{"", "type a level scene number"},
                                           Refused{"abc", "not a whole number"}, Refused{"0", "no level scene 0"},
                                           Refused{"99", "no level scene 99"}, Refused{"-1", "not a whole number"},
                                           Refused{"1e3", "not a whole number"}, Refused{"2.5", "not a whole number"},
                                           Refused{"99999999999", "no level scene 99999999999"}));

TEST_F(QAConsoleTest, ARefusalIsClearedByTheNextGoodNumber) {
  TypeAndLoad("x");
  EXPECT_FALSE(Message().empty());
  // The field is emptied so that nothing of the refused "x" can stand before the new digit.
  Get<engine::InputField>(kField).Text("");
  TypeAndLoad("2");
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Data().Game.Level.Value(), 2);
}

}  // namespace
