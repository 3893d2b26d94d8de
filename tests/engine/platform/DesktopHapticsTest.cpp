#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/RecordingHaptics.h"

using engine::HapticKind;

namespace {

constexpr HapticKind kAllKinds[] = {HapticKind::Selection,  HapticKind::Success,     HapticKind::Warning,
                                    HapticKind::Failure,    HapticKind::LightImpact, HapticKind::MediumImpact,
                                    HapticKind::HeavyImpact};

// Each kind is played a different number of times, from 1 for Selection to 7 for HeavyImpact, so a
// call counted under the wrong kind shows up. Vibrate and DeviceVibrate likewise get 1 and 2.
TEST(DesktopHaptics, CountsEachKindApartAndLogsAtDebug) {
  engine::LogCapture log;
  engine::DesktopHaptics haptics;
  int times = 1;
  for (HapticKind kind : kAllKinds) {
    for (int i = 0; i < times; ++i) haptics.Play(kind);
    ++times;
  }
  haptics.Vibrate();
  haptics.DeviceVibrate();
  haptics.DeviceVibrate();

  // Restarts the count so that the second loop expects the same numbers in the same order.
  times = 1;
  for (HapticKind kind : kAllKinds) EXPECT_EQ(haptics.Played(kind), times++) << engine::ToString(kind);
  EXPECT_EQ(haptics.Vibrations(), 1);
  EXPECT_EQ(haptics.DeviceVibrations(), 2);
  EXPECT_TRUE(log.Contains("haptics: HeavyImpact", engine::LogLevel::Debug));
  EXPECT_TRUE(log.Contains("haptics: DeviceVibrate", engine::LogLevel::Debug));
  EXPECT_EQ(log.Count(engine::LogLevel::Info) + log.Count(engine::LogLevel::Warning), 0);
}

// Tries a value on either side of the enumeration; neither may end up in a valid kind's count.
TEST(DesktopHaptics, KindOutsideTheEnumerationIsRefusedWithAWarning) {
  engine::LogCapture log;
  engine::DesktopHaptics haptics;
  haptics.Play(static_cast<HapticKind>(99));
  haptics.Play(static_cast<HapticKind>(-1));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  for (HapticKind kind : kAllKinds) EXPECT_EQ(haptics.Played(kind), 0);
}

TEST(RecordingHaptics, KeepsTheOrderOfEveryCall) {
  engine::RecordingHaptics haptics;
  haptics.Play(HapticKind::Warning);
  haptics.Vibrate();
  haptics.Play(HapticKind::LightImpact);
  haptics.DeviceVibrate();
  using Call = engine::RecordingHaptics::Call;
  // An entry always has a kind, so the two vibration calls carry Selection as a filler.
  const std::vector<engine::RecordingHaptics::Entry> expected = {{Call::Play, HapticKind::Warning},
                                                                 {Call::Vibrate, HapticKind::Selection},
                                                                 {Call::Play, HapticKind::LightImpact},
                                                                 {Call::DeviceVibrate, HapticKind::Selection}};
  EXPECT_EQ(haptics.Entries(), expected);
  // Played leaves the vibrations out, so their filler Selection must not appear here.
  EXPECT_EQ(haptics.Played(), (std::vector<HapticKind>{HapticKind::Warning, HapticKind::LightImpact}));
}

}  // namespace
