#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/util/MonoSingletons.h"

// At global scope, like the game's own singleton classes.
class AdController : public MonoSingletons<AdController> {};

namespace Vantle::UI {
class HintPanel : public MonoSingletons<HintPanel> {};
}  // namespace Vantle::UI

namespace {

TEST(MonoSingletons, FirstInstanceTakesTheSlotAndLaterOnesLeaveIt) {
  engine::Engine e;
  auto& first = e.CreateObject("first").AddComponent<AdController>();
  auto& second = e.CreateObject("second").AddComponent<AdController>();
  EXPECT_EQ(AdController::Instance(), &first);
  EXPECT_FALSE(second.IsDestroyed());

  // A destroyed instance leaves the slot to the next one created.
  e.Destroy(*first.gameObject());
  e.Tick(1.0f / 60.0f);
  auto& third = e.CreateObject("third").AddComponent<AdController>();
  EXPECT_EQ(AdController::Instance(), &third);
}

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

TEST(MonoSingletons, AnInstanceBeingDestroyedCountsAsEmpty) {
  engine::Engine e;
  auto& first = e.CreateObject().AddComponent<AdController>();
  e.Destroy(*first.gameObject());  // takes effect at the end of the frame
  EXPECT_EQ(AdController::Instance(), nullptr);
  auto& second = e.CreateObject().AddComponent<AdController>();
  EXPECT_EQ(AdController::Instance(), &second);
}

}  // namespace
