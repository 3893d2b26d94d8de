#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/Math.h"

namespace testing_support {

// Success when every component of `actual` is within `tolerance` of `expected`'s; the failure names both.
//   EXPECT_TRUE(Vec3Near(t.Position(), {1, 2, 3}, 1e-3f));
inline ::testing::AssertionResult Vec3Near(const engine::Vec3& actual, const engine::Vec3& expected,
                                           float tolerance = 1e-4f) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
      std::abs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream out;
  out << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance << " of ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
  return ::testing::AssertionFailure() << out.str();
}

// The same as an expectation.
inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_TRUE(Vec3Near(actual, expected, tolerance));
}

}  // namespace testing_support
