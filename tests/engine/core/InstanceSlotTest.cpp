#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/InstanceSlot.h"

namespace {

struct Holder : engine::Component {};

TEST(InstanceSlot, IsClaimedOnlyWhileEmptyAndReadsEmptyFromTheMomentItsHolderIsDestroyed) {
  engine::Engine e;
  engine::InstanceSlot<Holder> slot;
  EXPECT_TRUE(slot.Empty());
  EXPECT_FALSE(slot.Claim(nullptr));

  auto& first = e.CreateObject().AddComponent<Holder>();
  auto& second = e.CreateObject().AddComponent<Holder>();
  EXPECT_TRUE(slot.Claim(&first));
  EXPECT_TRUE(slot.Claim(&first));  // claiming again as the holder changes nothing
  EXPECT_FALSE(slot.Claim(&second));
  EXPECT_EQ(slot.Get(), &first);

  e.Destroy(first);  // takes effect at the end of the frame, but the slot is free now
  EXPECT_TRUE(slot.Empty());
  EXPECT_TRUE(slot.Claim(&second));
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(slot.Get(), &second);

  slot.Release(&first);  // not the holder: nothing changes
  EXPECT_EQ(slot.Get(), &second);
  slot.Release(&second);
  EXPECT_TRUE(slot.Empty());
}

TEST(InstanceSlot, AHolderFreedAtTheEndOfTheFrameLeavesNothingBehind) {
  engine::Engine e;
  engine::InstanceSlot<Holder> slot;
  auto& go = e.CreateObject();
  slot.Claim(&go.AddComponent<Holder>());
  e.Destroy(go);
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(slot.Get(), nullptr);
  auto& next = e.CreateObject().AddComponent<Holder>();
  EXPECT_TRUE(slot.Claim(&next));
}

}  // namespace
