/*
 * Checks how LevelsController turns a level start of the session into a loaded level, first with
 * level scenes, then with prefab and custom providers. The controller hears the start, announces
 * loading and relies on the provider beside it on the same object; the loaded announcement follows
 * once the provider is done. Scene loads need frames to finish, so those tests wait with
 * RunUntilLoaded, while the prefab and custom providers answer within the call. Several tests
 * invoke OnLevelStart directly to pick a level without GameC's own calls.
 */
#include <gtest/gtest.h>

#include "MainSceneFixture.h"
#include "game/flow/CustomLevelsProvider.h"
#include "game/flow/LevelsController.h"
#include "game/flow/PrefabLevelsProvider.h"

namespace {

using flow_test::kFrame;

class SceneLevelsTest : public flow_test::MainSceneTest {};

struct WrapCase {
  int level;
  int position;
};

class LevelWrapTest : public SceneLevelsTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LevelWrapTest, LoadsTheLevelIndexAroundTheLevelCount) {
  Boot();
  RunUntilLoaded();
  EXPECT_EQ(Levels().LevelsCount(), 12);
  // Raising the event by hand lets a case use an index that a stored save would not play, such as
  // -1.
  Game().OnLevelStart.Invoke(GetParam().level);
  RunUntilLoaded();
  EXPECT_EQ(LoadedLevelPosition(), GetParam().position);
  EXPECT_EQ(engine->Scenes().LoadedCount(), 2);
}

// The position is the index modulo 12, brought into 0 to 11, plus 1 because the main scene sits at
// position 0. So 25 leaves 1 and loads position 2, -1 becomes 11 and loads position 12, and
// 2147483647 leaves 7 and loads position 8.
INSTANTIATE_TEST_SUITE_P(Indices, LevelWrapTest,
                         ::testing::Values(WrapCase{0, 1}, WrapCase{11, 12}, WrapCase{12, 1}, WrapCase{25, 2},
                                           WrapCase{-1, 12}, WrapCase{2147483647, 8}));

TEST_F(SceneLevelsTest, FirstLevelLoadsNextToTheMainScene) {
  Boot();
  RunUntilLoaded();
  EXPECT_EQ(LoadedLevelPosition(), 1);
  EXPECT_NE(engine->Find("Level1"), nullptr);
  EXPECT_EQ(engine->Scenes().Name(engine->Scenes().GetSceneAt(0)), "Main");
  // The save system and the analytics helper were kept across loads.
  EXPECT_NE(SaveLoadSystem::Instance(), nullptr);
}

TEST_F(SceneLevelsTest, EveryExtraSceneIsUnloadedBeforeTheNextLevelLoads) {
  Boot();
  RunUntilLoaded();
  // Puts a second level scene beside Level1, so the next start has two scenes to clear away.
  engine->Scenes().LoadSceneAsync(5);
  engine->RunFrames(2);
  ASSERT_EQ(engine->Scenes().LoadedCount(), 3);
  trace.clear();

  Game().OnLevelStart.Invoke(2);
  // The loading announcement comes inside the level start, before any unloading.
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[1].substr(0, 7), "loading");
  RunUntilLoaded();
  std::vector<std::string> order;
  // Cuts off the frame tags, since only the order counts: both old scenes must be gone before
  // Level3 comes in.
  for (auto& t : trace) order.push_back(t.substr(0, t.find(" @")));
  EXPECT_EQ(order, (std::vector<std::string>{"start 2", "loading", "scene-", "scene-", "scene+ Level3", "loaded"}));
  EXPECT_EQ(LoadedLevelPosition(), 3);
  EXPECT_EQ(engine->Find("Level1"), nullptr);
}

TEST_F(SceneLevelsTest, LoadedIsAnnouncedAtLeastAFrameAfterTheSceneIsIn) {
  Boot();
  RunUntilLoaded();
  auto frameOf = [&](const std::string& prefix) {
    for (auto& t : trace)
      if (t.rfind(prefix, 0) == 0) return std::stoi(t.substr(t.find('@') + 1));
    return -1;
  };
  EXPECT_GT(frameOf("loaded"), frameOf("scene+ Level1"));
}

TEST_F(SceneLevelsTest, ReloadLoadsTheCurrentLevelSceneAgain) {
  Boot();
  RunUntilLoaded();
  auto* provider = Levels().gameObject()->GetComponent<SceneLevelsProvider>();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->CurrentScene(), 1);
  // The reference reads as empty once its object is destroyed, which tells the old Level1 from the
  // new one of the same name.
  engine::Ref<engine::GameObject> before = engine->Find("Level1");
  provider->Reload();
  RunUntilLoaded();
  EXPECT_EQ(LoadedLevelPosition(), 1);
  EXPECT_NE(engine->Find("Level1"), nullptr);
  EXPECT_FALSE(before);  // the first copy went with its scene
}

TEST_F(SceneLevelsTest, OnlyTheMainSceneMeansNoLevelToLoad) {
  Boot(std::nullopt, 0);
  // A fixed number of frames, because RunUntilLoaded would fail the test when no load arrives.
  engine->RunFrames(10);
  EXPECT_EQ(Levels().LevelsCount(), 0);
  EXPECT_EQ(CountOf("loaded"), 0u);
  EXPECT_EQ(engine->Scenes().LoadedCount(), 1);  // the main scene is never loaded a second time
  EXPECT_TRUE(log->Contains("there is no level scene at position 1 of the scene list", engine::LogLevel::Error));
}

TEST_F(SceneLevelsTest, ActivatingTheNewSceneMakesItTheHomeOfNewObjects) {
  Boot();
  // Set after Boot but before any frame runs, so the first level load already sees it.
  Levels().gameObject()->GetComponent<SceneLevelsProvider>()->activateNewScene = true;
  RunUntilLoaded();
  EXPECT_EQ(engine->Scenes().ActiveScene(), engine->Scenes().GetSceneAt(1));
}

// --- the other providers, with a session but no scene list ----------------------------------------

class ProviderTest : public ::testing::Test {
 protected:
  // Builds a session around the given provider. The provider goes on the object before
  // LevelsController, which looks for one as it comes up and warns if there is none. A test can
  // still fill in the provider's levels afterwards, because the first level start comes only with
  // the frames it runs.
  template <class Provider>
  Provider& Make() {
    e.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
    e.CreateObject("GameC").AddComponent<GameC>();
    auto& go = e.CreateObject("LevelsController");
    engine::Engine::AwakeBatch batch(e);
    auto& provider = go.AddComponent<Provider>();
    go.AddComponent<LevelsController>().OnLevelLoaded.Add([this] { ++loaded; });
    return provider;
  }
  static engine::TemplatePtr Level(const std::string& name) { return std::make_shared<engine::Template>(name); }

  engine::Engine e;
  int loaded = 0;
};

TEST_F(ProviderTest, PrefabProviderReplacesTheLevelObject) {
  auto& provider = Make<PrefabLevelsProvider>();
  provider.levels = {Level("A"), Level("B"), Level("C")};
  e.RunFrames(3);  // the session starts level 0
  ASSERT_EQ(loaded, 1);
  ASSERT_NE(e.Find("A"), nullptr);
  // Index 4 among three templates wraps to 1, which is B.
  GameC::Instance()->OnLevelStart.Invoke(4);
  EXPECT_EQ(loaded, 2);  // in the same call
  EXPECT_EQ(provider.CurrentLevelIndex(), 1);
  // The replaced object leaves with the frame, so A is looked for only after a tick.
  e.Tick(kFrame);
  EXPECT_EQ(e.Find("A"), nullptr);
  EXPECT_NE(e.Find("B"), nullptr);
  provider.Reload();
  e.Tick(kFrame);
  EXPECT_EQ(loaded, 3);
  EXPECT_NE(provider.CurrentLevel(), nullptr);
}

TEST_F(ProviderTest, PrefabProviderOutsideItsLevelsLoadsNothingAndSaysSo) {
  engine::LogCapture log;
  auto& provider = Make<PrefabLevelsProvider>();
  provider.levels = {Level("A"), nullptr};
  e.RunFrames(3);
  // These calls go to the provider itself, past the wrapping seen with OnLevelStart: 7 lies beyond
  // the two entries and 1 is an empty entry. Neither may count as a load.
  provider.LoadLevel(7);
  provider.LoadLevel(1);
  e.Tick(kFrame);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(e.Find("A"), nullptr);  // the previous level object still goes
  EXPECT_TRUE(log.Contains("there is no level template 7 (the provider has 2)", engine::LogLevel::Error));
}

TEST_F(ProviderTest, CustomProviderAnswersEveryStartAtOnce) {
  auto& provider = Make<CustomLevelsProvider>();
  e.RunFrames(3);
  EXPECT_EQ(loaded, 1);
  GameC::Instance()->OnLevelStart.Invoke(9);
  provider.Reload();
  EXPECT_EQ(loaded, 3);
  EXPECT_EQ(LevelsController::Instance()->LevelsCount(), 0);
}

TEST_F(ProviderTest, WithoutAProviderOnlyTheLoadingStartIsAnnounced) {
  engine::LogCapture log;
  e.CreateObject("GameC").AddComponent<GameC>();
  auto& levels = e.CreateObject("LevelsController").AddComponent<LevelsController>();
  EXPECT_TRUE(log.Contains("Провайдер не выбран! Так это не работает", engine::LogLevel::Warning));
  EXPECT_EQ(log.Lines().back().context, "LevelsController");
  int starts = 0;
  levels.OnLevelLoadingStart.Add([&] { ++starts; });
  levels.OnLevelLoaded.Add([&] { ++loaded; });
  e.RunFrames(3);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(levels.LevelsCount(), 0);
}

TEST_F(ProviderTest, ADestroyedLoaderNoLongerHearsTheSession) {
  Make<CustomLevelsProvider>();
  e.RunFrames(3);
  e.Destroy(*LevelsController::Instance()->gameObject());
  e.Tick(kFrame);
  EXPECT_EQ(LevelsController::Instance(), nullptr);
  // The session lives on without its loader; the count stays at 1 only if the destroyed controller
  // no longer listens.
  GameC::Instance()->OnLevelStart.Invoke(1);
  EXPECT_EQ(loaded, 1);
}

}  // namespace
