// The pointer numbers of fingers on a touch screen: the first finger down steers (pointer 0), each
// keeps its number until it lifts, and a lifted number goes to the next finger down.
#include <gtest/gtest.h>

#include "frontend/FingerSlots.h"

namespace {

TEST(FingerSlots, FingersAreNumberedAsTheyComeDownAndKeepTheirNumberUntilTheyLift) {
  frontend::FingerSlots slots;
  EXPECT_EQ(slots.Slot(77, false), -1);  // a finger never seen coming down has no pointer
  EXPECT_EQ(slots.Slot(77, true), 0);    // the first finger steers, whatever the browser calls it
  EXPECT_EQ(slots.Slot(5, true), 1);
  EXPECT_EQ(slots.Slot(77, false), 0);
  EXPECT_EQ(slots.Slot(77, true), 0);  // a second "down" of the same finger keeps its number
  slots.Free(0);
  EXPECT_EQ(slots.Slot(77, false), -1);
  EXPECT_EQ(slots.Slot(5, false), 1);  // the other finger keeps its own
  EXPECT_EQ(slots.Slot(9, true), 0);   // the next finger down steers now
}

TEST(FingerSlots, FingersBeyondTheLastPointerAreLeftOut) {
  frontend::FingerSlots slots;
  for (int i = 0; i < frontend::FingerSlots::kMax; ++i) EXPECT_EQ(slots.Slot(100 + i, true), i);
  EXPECT_EQ(slots.Slot(999, true), -1);
  slots.Free(-1);  // nothing to lift
  slots.Free(frontend::FingerSlots::kMax);
  slots.Free(3);
  EXPECT_EQ(slots.Slot(999, true), 3);
}

}  // namespace
