/*
 * Checks that gyroscope readings are corrected for drift and that a bad screen size is turned
 * away, each on an engine of its own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"

using engine::Vec3;

namespace {

TEST(Gyroscope, ReadsZeroUntilEnabledThenRateWithoutDrift) {
  engine::Engine e;
  auto& gyro = e.GetSystem<engine::InputState>().Gyro();
  gyro.Drift({0.01f, -0.02f, 0.0f});
  gyro.FeedRotationRate({0.51f, 0.98f, 0.3f});
  EXPECT_EQ(gyro.RotationRateUnbiased(), Vec3(0.0f));
  gyro.Enabled(true);
  // The sample fed while disabled was kept, and now reads less the drift: 0.51 - 0.01 = 0.5 and
  // 0.98 + 0.02 = 1.0.
  const Vec3 r = gyro.RotationRateUnbiased();
  EXPECT_NEAR(r.x, 0.5f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
  EXPECT_NEAR(r.z, 0.3f, 1e-6f);
  // The NaN counts as 0, so x gives 0 - 0.01, while y is still taken: 0.01 + 0.02.
  gyro.FeedRotationRate({std::numeric_limits<float>::quiet_NaN(), 0.01f, 0.0f});
  EXPECT_NEAR(gyro.RotationRateUnbiased().x, -0.01f, 1e-6f);
  EXPECT_NEAR(gyro.RotationRateUnbiased().y, 0.03f, 1e-6f);
}

TEST(Screen, SizeAndAspectAreSettableAndBadSizesRefused) {
  engine::Engine e;
  e.GetLogger().SetConsole(false);
  engine::LogCapture logs;
  auto& input = e.GetSystem<engine::InputState>();
  EXPECT_TRUE(input.SetScreenSize(1080, 2340));
  EXPECT_FLOAT_EQ(input.ScreenAspect(), 1080.0f / 2340.0f);
  // A refused size leaves the last accepted one in place.
  EXPECT_FALSE(input.SetScreenSize(-5, 100));
  EXPECT_EQ(input.ScreenHeight(), 2340);
  EXPECT_TRUE(logs.Contains("screen size refused: -5 x 100", engine::LogLevel::Warning));
}

}  // namespace
