#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/GameModule.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"
#include "game/save/SLS.h"
#include "game/save/TestStore.h"

namespace debug_test {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped content booted as the game boots it: the main scene, then the stored level once the
// session starts it. The store outlives the engine and records every write of the save document. A
// tester runs it (the testers' tools are there) unless `tester` is cleared before Boot.
class ShippedMainScene : public ::testing::Test {
 protected:
  void Boot(std::optional<std::string> stored = std::nullopt) {
    engine = std::make_unique<engine::Engine>();
    log = std::make_unique<engine::LogCapture>();
    engine->GetLogger().SetConsole(false);
    engine->GetSystem<engine::Platform>().SetStore(std::make_unique<test_support::TestStore>(shared));
    engine->GetSystem<engine::Platform>().IsTester(tester);
    if (stored) shared->values.SetString("Data", *stored);
    game::Install(*engine);
    library = std::make_shared<engine::ContentLibrary>(
        SWINGRUN_SOURCE_DIR "/content", engine->GetSystem<engine::ComponentRegistry>(), engine->Layers());
    ASSERT_TRUE(library->InstallInto(*engine));
    ASSERT_TRUE(engine->Scenes().LoadScene(0));
    ASSERT_NE(GameC::Instance(), nullptr);
    ASSERT_NE(LevelsController::Instance(), nullptr);
    LevelsController::Instance()->OnLevelLoaded.Add([this] { ++levelsLoaded; });
    RunUntilLoaded();
  }

  // Runs frames until the loader reports one more loaded level (at most two seconds of game time).
  void RunUntilLoaded() {
    const int before = levelsLoaded;
    for (int i = 0; i < 120 && levelsLoaded == before; ++i) engine->Tick(kFrame);
    ASSERT_GT(levelsLoaded, before) << "the level never finished loading";
  }

  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = nullptr;
    engine->ForEachObject([&](engine::GameObject& go) {
      if (!found && Path(go) == path) found = &go;
    });
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }

  // The middle of an element on the screen.
  engine::Vec2 Centre(const std::string& path) {
    auto corners = Get<engine::RectTransform>(path).WorldCorners();
    return (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
  }
  engine::UiEventSystem& Pointer() { return engine->GetSystem<engine::UiEventSystem>(); }
  // A finger held on an element for `seconds` of game time, then lifted.
  void Hold(const std::string& path, float seconds) {
    const engine::Vec2 at = Centre(path);
    Pointer().PointerDown(at);
    engine->RunSeconds(seconds);
    Pointer().PointerUp(at);
    engine->Tick(kFrame);
  }
  // A tap on an element (press and release delivered in one frame).
  void Tap(const std::string& path) {
    const engine::Vec2 at = Centre(path);
    Pointer().PointerDown(at);
    Pointer().PointerUp(at);
    engine->Tick(kFrame);
  }

  // The list positions of the loaded scenes, in load order.
  std::vector<int> LoadedScenes() {
    std::vector<int> out;
    auto& scenes = engine->Scenes();
    for (int i = 0; i < scenes.LoadedCount(); ++i) out.push_back(scenes.BuildIndex(scenes.GetSceneAt(i)));
    return out;
  }
  // The analytics events of this run on one stream, as "name {properties}".
  std::vector<std::string> Events(const std::string& stream, const std::string& prefix = "") {
    std::vector<std::string> out;
    for (auto& ev : engine->GetSystem<engine::AnalyticsServices>().Recorded(stream)) {
      if (ev.name.rfind(prefix, 0) == 0) out.push_back(ev.name + " " + ev.properties);
    }
    return out;
  }
  SaveLoadData& Data() { return *SLS::Data(); }

  bool tester = true;
  std::shared_ptr<test_support::TestStore::Shared> shared = std::make_shared<test_support::TestStore::Shared>();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;
  std::shared_ptr<engine::ContentLibrary> library;
  int levelsLoaded = 0;

 private:
  static std::string Path(engine::GameObject& go) {
    std::string path = go.Name();
    for (engine::Transform* p = go.transform().Parent(); p; p = p->Parent()) path = p->gameObject().Name() + "/" + path;
    return path;
  }
};

}  // namespace debug_test
