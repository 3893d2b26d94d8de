#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"
#include "game/flow/SceneLevelsProvider.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/TestStore.h"
#include "game/util/Taptic.h"

namespace flow_test {

constexpr float kFrame = 1.0f / 60.0f;

// Marks the root object of a level scene.
struct LevelRoot : engine::Component {};

// The scene list of the game built in code: the main scene with the session's long-lived components,
// then `levelScenes` level scenes ("Level1", ...), each with one root object named after it.
inline std::vector<engine::SceneEntry> SceneList(int levelScenes) {
  std::vector<engine::SceneEntry> list;
  list.push_back({"Main", [](engine::Engine& e) {
                    e.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
                    e.CreateObject("AmplitudeHelper").AddComponent<AmplitudeHelper>();
                    e.CreateObject("GameC").AddComponent<GameC>();
                    auto& levels = e.CreateObject("LevelsController");
                    levels.AddComponent<LevelsController>();
                    levels.AddComponent<SceneLevelsProvider>();
                    e.CreateObject("Taptic").AddComponent<Taptic>();
                    return true;
                  }});
  for (int i = 1; i <= levelScenes; ++i) {
    const std::string name = "Level" + std::to_string(i);
    list.push_back({name, [name](engine::Engine& e) {
                      e.CreateObject(name).AddComponent<LevelRoot>();
                      return true;
                    }});
  }
  return list;
}

// A game booted from its main scene, with a store whose contents outlive the engine and a trace of
// what the session and the loader announce, each line tagged with its frame.
class MainSceneTest : public ::testing::Test {
 protected:
  void Boot(std::optional<std::string> stored = std::nullopt, int levelScenes = 12,
            std::unique_ptr<engine::SettingsStore> store = nullptr) {
    engine = std::make_unique<engine::Engine>();
    log = std::make_unique<engine::LogCapture>();
    engine->GetSystem<engine::Platform>().SetStore(store ? std::move(store)
                                                         : std::make_unique<test_support::TestStore>(shared));
    if (stored) engine->GetSystem<engine::Platform>().Store().SetString("Data", *stored);
    engine->Scenes().SetSceneList(SceneList(levelScenes));
    ASSERT_TRUE(engine->Scenes().LoadScene(0));
    ASSERT_NE(GameC::Instance(), nullptr);
    ASSERT_NE(LevelsController::Instance(), nullptr);
    Game().OnInitComplite.Add([this] { Trace("init"); });
    Game().OnLevelStart.Add([this](int i) { Trace("start " + std::to_string(i)); });
    Game().OnLevelEnd.Add([this](bool won) { Trace(won ? "won" : "lost"); });
    Levels().OnLevelLoadingStart.Add([this] { Trace("loading"); });
    Levels().OnLevelLoaded.Add([this] { Trace("loaded"); });
    engine->Scenes().OnSceneLoaded.Add([this](engine::Scene s) { Trace("scene+ " + engine->Scenes().Name(s)); });
    engine->Scenes().OnSceneUnloaded.Add([this](engine::Scene) { Trace("scene-"); });
  }

  // Runs frames until the loader reports a loaded level (at most two seconds of game time).
  void RunUntilLoaded() {
    const size_t before = CountOf("loaded");
    for (int i = 0; i < 120 && CountOf("loaded") == before; ++i) engine->Tick(kFrame);
    ASSERT_GT(CountOf("loaded"), before) << "the level never finished loading";
  }

  void Trace(const std::string& what) { trace.push_back(what + " @" + std::to_string(engine->Time().frameCount)); }
  size_t CountOf(const std::string& prefix) const {
    size_t n = 0;
    for (auto& t : trace) n += t.rfind(prefix + " @", 0) == 0 ? 1 : 0;
    return n;
  }
  GameC& Game() { return *GameC::Instance(); }
  LevelsController& Levels() { return *LevelsController::Instance(); }
  // The list position of the level scene, the second loaded scene; -1 without one.
  int LoadedLevelPosition() {
    auto& scenes = engine->Scenes();
    return scenes.LoadedCount() > 1 ? scenes.BuildIndex(scenes.GetSceneAt(1)) : -1;
  }
  // The analytics events of this run, as "name {properties}".
  std::vector<std::string> Events(const std::string& prefix = "level_") {
    std::vector<std::string> out;
    for (auto& ev : engine->GetSystem<engine::AnalyticsServices>().Recorded("events")) {
      if (ev.name.rfind(prefix, 0) == 0) out.push_back(ev.name + " " + ev.properties);
    }
    return out;
  }

  std::shared_ptr<test_support::TestStore::Shared> shared = std::make_shared<test_support::TestStore::Shared>();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;
  std::vector<std::string> trace;
};

}  // namespace flow_test
