#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/util/MonoSingletons.h"

// At global scope, like the game's own singleton classes.
class AdController : public MonoSingletons<AdController> {};

namespace Vantle::UI {
class HintPanel : public MonoSingletons<HintPanel> {};
}  // namespace Vantle::UI

// A class with an Awake of its own that does not call the base's.
class TutorialHost : public MonoSingletons<TutorialHost> {
 public:
  void Awake() override { awoken = true; }
  bool awoken = false;
};

// The slot rule itself is tested for every singleton class in tests/game/flow/SingletonSlotsTest.cpp.
namespace {

TEST(MonoSingletons, AnEmptySlotLogsTheClassName) {
  engine::Engine e;
  engine::LogCapture log;
  EXPECT_EQ(AdController::Instance(), nullptr);
  EXPECT_EQ(Vantle::UI::HintPanel::Instance(), nullptr);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "AdController MonoSingletons is null");
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log.Lines()[1].text, "Vantle.UI.HintPanel MonoSingletons is null");
}

TEST(MonoSingletons, AClassWithItsOwnAwakeStillTakesTheSlot) {
  engine::Engine e;
  auto& first = e.CreateObject("first").AddComponent<TutorialHost>();
  auto& second = e.CreateObject("second").AddComponent<TutorialHost>();
  EXPECT_TRUE(first.awoken);
  EXPECT_TRUE(second.awoken);
  EXPECT_EQ(TutorialHost::Instance(), &first);
  e.Destroy(*first.gameObject());
  e.Tick(1.0f / 60.0f);
  auto& third = e.CreateObject("third").AddComponent<TutorialHost>();
  EXPECT_EQ(TutorialHost::Instance(), &third);
}

}  // namespace
