// The testers' tools are there only in tester mode: a player's first press on the top-left corner is a
// press in the game, not the start of a cheat hold.
#include <gtest/gtest.h>

#include <string>

#include "ShippedMainScene.h"
#include "engine/platform/Platform.h"
#include "game/debug/TesterTools.h"

namespace {

constexpr const char* kOpener = "Canvas/CheatOpener";
constexpr const char* kShowButton = "Canvas/QAConsole/ShowButton";
constexpr const char* kMenu = "Canvas/CheatMenu";

class TesterToolsTest : public debug_test::ShippedMainScene {
 protected:
  // Where the opener lies on the screen whether it is shown or not.
  engine::Vec2 OpenerPoint() {
    engine::GameObject& opener = Object(kOpener);
    const bool was = opener.ActiveSelf();
    opener.SetActive(true);
    const engine::Vec2 at = Centre(kOpener);
    opener.SetActive(was);
    return at;
  }
};

TEST_F(TesterToolsTest, APlayerSeesNeitherTheQAButtonNorTheCheatHold) {
  tester = false;
  Boot();
  EXPECT_FALSE(Object(kOpener).ActiveInHierarchy());
  EXPECT_FALSE(Object(kShowButton).ActiveInHierarchy());
  EXPECT_FALSE(engine->GetSystem<engine::Platform>().IsTester());
  // A finger held on the corner for longer than the hold opens nothing: the press is the game's.
  const engine::Vec2 at = OpenerPoint();
  engine::GameObject* hit = Pointer().Raycast(at);
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(hit->Name(), "CheatOpener");
  Pointer().PointerDown(at);
  engine->RunSeconds(1.5f);
  Pointer().PointerUp(at);
  engine->Tick(debug_test::kFrame);
  EXPECT_FALSE(Object(kMenu).ActiveSelf());
}

TEST_F(TesterToolsTest, TesterModeShowsBoth) {
  tester = true;
  Boot();
  EXPECT_TRUE(Object(kOpener).ActiveInHierarchy());
  EXPECT_TRUE(Object(kShowButton).ActiveInHierarchy());
  EXPECT_EQ(Pointer().Raycast(Centre(kShowButton)), &Object(kShowButton));
}

TEST(TesterToolsSwitch, ATestBuildsContentTurnsTesterModeOnForEveryoneWhoAsks) {
  for (const bool testBuild : {false, true}) {
    engine::Engine engine;
    engine::GameObject& tool = engine.CreateObject("Tool");
    engine::GameObject& holder = engine.CreateObject("TesterTools");
    holder.SetActive(false);  // set up as content sets it up, before it wakes
    auto& tools = holder.AddComponent<TesterTools>();
    tools._tools.push_back(engine::Ref<engine::GameObject>(tool));
    tools._testBuild = testBuild;
    holder.SetActive(true);
    EXPECT_EQ(tool.ActiveSelf(), testBuild) << "test build " << testBuild;
    EXPECT_EQ(tools.IsOn(), testBuild);
    EXPECT_EQ(engine.GetSystem<engine::Platform>().IsTester(), testBuild);
  }
}

}  // namespace
