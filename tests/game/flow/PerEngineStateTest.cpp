#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "game/ads/AppLovinHelper.h"
#include "game/analytics/AnalyticsHelper.h"
#include "game/combat/LayersUtility.h"
#include "game/util/Taptic.h"
#include "tests/game/ads/RecordingAdService.h"

// What the game keeps static besides the singleton slots (tests/game/flow/SingletonSlotsTest.cpp): the
// haptics switch and throttle, the layer ids, the analytics' level pairing, the advert wrappers. With two
// engines alive at once each keeps its own, and the one left after the other goes still has its own.
namespace {

using engine::Engine;
constexpr float kFrame = 1.0f / 60.0f;

// One game's engine with a recording haptics motor, a layer table of its own, a store, a recording ad
// service and the helper that makes the advert wrappers.
struct Game {
  explicit Game(int enemyLayer) {
    auto recorder = std::make_unique<engine::RecordingHaptics>();
    haptics = recorder.get();
    auto& platform = engine->GetSystem<engine::Platform>();
    platform.SetHaptics(std::move(recorder));
    platform.SetStore(std::make_unique<engine::MemorySettingsStore>());
    engine->Layers().SetName(enemyLayer, "Enemy");
    auto recording = std::make_unique<ads_test::RecordingAdService>(*engine);
    ads = recording.get();
    engine->GetSystem<engine::AdServices>().SetService(std::move(recording));
    engine->CreateObject("Taptic").AddComponent<Taptic>();
    engine->CreateObject("AppLovinHelper").AddComponent<AppLovinHelper>();
    Engine::Scope scope(*engine);
    AnalyticsHelper::Init();
    engine->Tick(kFrame);
  }
  std::vector<std::string> Progression() {
    std::vector<std::string> out;
    for (const auto& e : engine->GetSystem<engine::AnalyticsServices>().Recorded("progression")) out.push_back(e.name);
    return out;
  }

  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  engine::RecordingHaptics* haptics = nullptr;
  ads_test::RecordingAdService* ads = nullptr;
};

TEST(PerEngineState, TwoEnginesKeepTheirOwnStaticsAndTheOneLeftKeepsItsOwnInBothDestructionOrders) {
  for (const bool olderGoesFirst : {true, false}) {
    SCOPED_TRACE(olderGoesFirst ? "the older engine goes first" : "the newer engine goes first");
    auto older = std::make_unique<Game>(9);
    auto newer = std::make_unique<Game>(12);
    const auto in = [](Game& game, auto&& what) {
      Engine::Scope scope(*game.engine);
      what();
    };

    // The switch: off in the older game only.
    in(*older, [] { Taptic::tapticOn = false; });
    in(*newer, [] { EXPECT_TRUE(Taptic::tapticOn); });
    // The throttle: a tap in one game's frame does not use up the other's.
    in(*newer, [] { Taptic::Light(); });
    in(*older, [] { Taptic::tapticOn = true; });
    in(*older, [] { Taptic::Light(); });
    EXPECT_EQ(older->haptics->Played().size(), 1u);
    EXPECT_EQ(newer->haptics->Played().size(), 1u);
    in(*older, [] { Taptic::tapticOn = false; });

    // Layer ids, each from its own engine's table, whichever engine asked first.
    in(*older, [] { EXPECT_EQ(LayersUtility::Enemy(), 9); });
    in(*newer, [] { EXPECT_EQ(LayersUtility::Enemy(), 12); });

    // A level started in one game is not a level started in the other.
    in(*older, [] { AnalyticsHelper::StartLevel(); });
    in(*newer, [] { AnalyticsHelper::CompleteLevel(); });
    EXPECT_EQ(newer->Progression(), std::vector<std::string>{});
    in(*older, [] { AnalyticsHelper::CompleteLevel(); });
    EXPECT_EQ(older->Progression(), (std::vector<std::string>{"start", "complete"}));

    // The advert wrappers: made in the older game only.
    older->ads->OnSdkInitializedEvent(engine::AdSdkConfiguration{});
    in(*older, [] { EXPECT_NE(AppLovinHelper::Banner(), nullptr); });
    in(*newer, [] { EXPECT_EQ(AppLovinHelper::Banner(), nullptr); });

    auto& going = olderGoesFirst ? older : newer;
    auto& staying = olderGoesFirst ? newer : older;
    const bool olderStays = !olderGoesFirst;
    going.reset();
    staying->engine->Tick(kFrame);
    EXPECT_EQ(Taptic::tapticOn.Get(), !olderStays);
    EXPECT_EQ(LayersUtility::Enemy(), olderStays ? 9 : 12);
    EXPECT_EQ(AppLovinHelper::Banner() != nullptr, olderStays);
    staying.reset();
  }
}

// A new engine starts from the initial values, whatever the last one left.
TEST(PerEngineState, ANewEngineStartsFromTheInitialValues) {
  {
    Game first(9);
    Taptic::tapticOn = false;
    EXPECT_EQ(LayersUtility::Enemy(), 9);
    first.ads->OnSdkInitializedEvent(engine::AdSdkConfiguration{});
    AnalyticsHelper::StartLevel();
  }
  Game next(12);
  EXPECT_TRUE(Taptic::tapticOn);
  EXPECT_EQ(LayersUtility::Enemy(), 12);
  EXPECT_EQ(AppLovinHelper::Banner(), nullptr);
  AnalyticsHelper::CompleteLevel();
  EXPECT_EQ(next.Progression(), std::vector<std::string>{});
}

}  // namespace
