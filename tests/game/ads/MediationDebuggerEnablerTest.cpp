/*
 * Holds and releases a pointer on the enabler over simulated time and counts how often the
 * mediation debugger is requested. The hold must last without a break, and one hold opens it once.
 */
#include <gtest/gtest.h>

#include "AdWrapperFixture.h"
#include "engine/ui/PointerEventData.h"
#include "game/ads/MediationDebuggerEnabler.h"

namespace {

using ads_test::AdWrapperTest;

class MediationDebuggerEnablerTest : public AdWrapperTest {
 protected:
  void SetUp() override {
    AdWrapperTest::SetUp();
    enabler = &engine.CreateObject("Debugger").AddComponent<MediationDebuggerEnabler>();
    engine.Tick(ads_test::kFrame);
  }
  size_t Opened() const { return service->TimesOf("ShowMediationDebugger").size(); }

  MediationDebuggerEnabler* enabler = nullptr;
};

TEST_F(MediationDebuggerEnablerTest, AHoldOf5SecondsOpensTheDebuggerAndAShorterOneNothing) {
  EXPECT_FLOAT_EQ(enabler->timeToOpen, 5.0f);
  enabler->OnPointerDown({});
  engine.RunSeconds(4.9f);
  enabler->OnPointerUp({});
  engine.RunSeconds(2.0f);
  EXPECT_EQ(Opened(), 0u);

  enabler->OnPointerDown({});
  // The extra frame carries the hold past the 5 s mark despite frame rounding.
  engine.RunSeconds(5.0f + ads_test::kFrame);
  EXPECT_EQ(Opened(), 1u);
  enabler->OnPointerUp({});
  engine.RunSeconds(6.0f);
  EXPECT_EQ(Opened(), 1u);
}

TEST_F(MediationDebuggerEnablerTest, ASecondPressStartsTheHoldAgainAndItsReleaseStopsIt) {
  enabler->OnPointerDown({});
  engine.RunSeconds(3.0f);
  enabler->OnPointerDown({});
  // The presses add up to 6 s, but neither hold exceeds 3 s, so nothing may open.
  engine.RunSeconds(3.0f);
  enabler->OnPointerUp({});
  engine.RunSeconds(6.0f);
  EXPECT_EQ(Opened(), 0u);
}

}  // namespace
