/*
 * Loads and unloads scenes through the engine's scene manager and checks which objects come and go
 * with them. The fixture registers three small scenes and loads the first, so each test begins
 * with Main loaded and active. Asynchronous requests are carried out by a later Tick, so the tests
 * ask, tick, and then look at the operation, the loaded count and the objects found by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::Routine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Host : engine::Component {};
struct Marker : engine::Component {
  int* destroyed = nullptr;
  // Counts torn-down scene roots for the fixture; a marker without a counter stays silent.
  void OnDestroy() override {
    if (destroyed) ++*destroyed;
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<engine::SceneEntry> list;
    for (const char* name : {"Main", "Level1", "Level2"}) {
      // A builder fills its scene by creating objects in the engine it is given and returns
      // whether that worked.
      list.push_back({name, [this, n = std::string(name)](Engine& eng) {
                        eng.CreateObject(n + "-root").AddComponent<Marker>().destroyed = &destroyed;
                        return true;
                      }});
    }
    e.Scenes().SetSceneList(list);
    ASSERT_TRUE(e.Scenes().LoadScene(0));
  }
  Engine e;
  int destroyed = 0;
};

TEST_F(SceneManagerTest, AdditiveLoadFinishesOnALaterFrame) {
  auto& sm = e.Scenes();
  EXPECT_EQ(sm.LoadedCount(), 1);
  // The number is a position in the scene list, whereas GetSceneAt counts among the loaded scenes:
  // list entry 2 becomes loaded scene 1.
  auto op = sm.LoadSceneAsync(2);
  EXPECT_FALSE(op.IsDone());
  EXPECT_EQ(sm.LoadedCount(), 1);
  e.Tick(kFrame);
  EXPECT_TRUE(op.Succeeded());
  EXPECT_EQ(sm.LoadedCount(), 2);
  EXPECT_EQ(sm.BuildIndex(sm.GetSceneAt(1)), 2);
  EXPECT_EQ(sm.Name(sm.GetSceneAt(1)), "Level2");
  ASSERT_NE(e.Find("Level2-root"), nullptr);
  EXPECT_EQ(e.Find("Level2-root")->Scene(), sm.GetSceneAt(1));
  // The main scene stays active; new objects go there.
  EXPECT_EQ(e.CreateObject("new").Scene(), sm.GetSceneAt(0));
}

TEST_F(SceneManagerTest, RoutineWaitsForLoadThenUnload) {
  auto& sm = e.Scenes();
  // The host sits on Main's root, so unloading Level1 does not take the routine with it.
  auto& host = e.Find("Main-root")->AddComponent<Host>();
  std::vector<std::string> log;
  auto r = [&]() -> Routine {
    co_await sm.LoadSceneAsync(1);
    log.push_back("loaded@" + std::to_string(e.Time().frameCount));
    // The argument is evaluated when the routine resumes, by which time Level1 is loaded scene 1.
    co_await sm.UnloadSceneAsync(sm.GetSceneAt(1));
    log.push_back("unloaded@" + std::to_string(e.Time().frameCount));
  };
  host.StartRoutine(r());
  e.RunFrames(6);
  // Asked in frame 0, carried out in frame 1, the waiter resumes in frame 2; likewise for the unload.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded@2", "unloaded@4"}));
  EXPECT_EQ(sm.LoadedCount(), 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(e.Find("Level1-root"), nullptr);
}

TEST_F(SceneManagerTest, KeptObjectsSurviveAndMovedObjectsGoWithTheirScene) {
  auto& sm = e.Scenes();
  sm.LoadSceneAsync(1);
  e.Tick(kFrame);
  auto& kept = e.CreateObject("kept");
  sm.KeepAcrossLoads(kept);
  auto& moved = e.CreateObject("moved");
  // Both objects start out in the active scene, Main. After the move this one belongs to Level1
  // and dies with it in the unload below.
  EXPECT_TRUE(sm.MoveToScene(moved, sm.GetSceneAt(1)));
  engine::Ref<engine::GameObject> keptRef(kept), movedRef(moved);
  sm.UnloadSceneAsync(sm.GetSceneAt(1));
  e.RunFrames(2);
  EXPECT_FALSE(movedRef);
  EXPECT_TRUE(keptRef);
  // Single mode replaces what is loaded, so Main goes as well. The kept object survives that too,
  // and the loaded count is still 1.
  EXPECT_TRUE(sm.LoadScene(1, engine::LoadSceneMode::Single));
  e.Tick(kFrame);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(sm.LoadedCount(), 1);
}

TEST_F(SceneManagerTest, MissingListPositionFailsWithoutCrashing) {
  engine::LogCapture log;
  auto op = e.Scenes().LoadSceneAsync(7);
  // The list has three entries, so position 7 is refused at once, without waiting for a frame.
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(op.HasFailed());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_FALSE(e.Scenes().LoadScene(-1));
  e.RunFrames(2);
  EXPECT_EQ(e.Scenes().LoadedCount(), 1);
}

TEST_F(SceneManagerTest, FailedBuildLeavesNothingLoaded) {
  engine::LogCapture log;
  // Works on a copy and sets it back whole; the added entry lands at position 3.
  auto list = e.Scenes().SceneList();
  list.push_back({"Broken", [](Engine& eng) {
                    // Created before the builder reports failure, so it has to be removed again
                    // along with the scene.
                    eng.CreateObject("half-built");
                    return false;
                  }});
  e.Scenes().SetSceneList(list);
  auto op = e.Scenes().LoadSceneAsync(3);
  e.RunFrames(2);
  EXPECT_TRUE(op.HasFailed());
  EXPECT_EQ(e.Scenes().LoadedCount(), 1);
  EXPECT_EQ(e.Find("half-built"), nullptr);
}

TEST_F(SceneManagerTest, ActiveSceneReceivesNewObjects) {
  auto& sm = e.Scenes();
  sm.LoadSceneAsync(1);
  e.Tick(kFrame);
  // An additive load leaves Main active, so new objects reach the level only after this switch.
  ASSERT_TRUE(sm.SetActiveScene(sm.GetSceneAt(1)));
  auto& go = e.CreateObject("in-level");
  EXPECT_EQ(go.Scene(), sm.GetSceneAt(1));
  auto& child = e.CreateObject("child", &go.transform());
  EXPECT_EQ(child.Scene(), sm.GetSceneAt(1));
}

}  // namespace
