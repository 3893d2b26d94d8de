/*
 * Compares the easing functions with known points on their curves. A table of named cases goes
 * through EaseValue, which picks the curve from the enum, and a separate test calls the bounce
 * function directly around the joins of its arcs.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/util/EasingsHelper.h"

namespace {

struct EaseCase {
  const char* name;
  EaseType ease;
  float x;
  // Worked out from the curve's formula: the sine at 0.25 is (1 - cos(pi/4)) / 2 = 0.14644661, and
  // the first bounce arc at 0.2 is 7.5625 * 0.04 = 0.3025.
  float expected;
};

class EasingsHelperTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingsHelperTest, MatchesTheCurve) {
  const EaseCase& c = GetParam();
  // An enum value outside the known ones must return x unchanged. The elastic curve is not pinned
  // at its end, so x = 1 gives slightly more than 1.
  EXPECT_NEAR(EasingsHelper::EaseValue(c.x, c.ease), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Values, EasingsHelperTest,
    ::testing::Values(EaseCase{"NoneIsIdentity", EaseType::easeNone, 0.37f, 0.37f},
                      EaseCase{"UnknownIsIdentity", static_cast<EaseType>(9), 0.37f, 0.37f},
                      EaseCase{"SineMiddle", EaseType::easeInOutSine, 0.5f, 0.5f},
                      EaseCase{"SineQuarter", EaseType::easeInOutSine, 0.25f, 0.14644661f},
                      EaseCase{"SineEnd", EaseType::easeInOutSine, 1.0f, 1.0f},
                      EaseCase{"BounceStart", EaseType::easeOutBounce, 0.0f, 0.0f},
                      EaseCase{"BounceFirstArc", EaseType::easeOutBounce, 0.2f, 0.3025f},
                      EaseCase{"BounceSecondArc", EaseType::easeOutBounce, 0.5f, 0.765625f},
                      EaseCase{"BounceThirdArc", EaseType::easeOutBounce, 0.8f, 0.94f},
                      EaseCase{"BounceLastArc", EaseType::easeOutBounce, 0.95f, 0.98453125f},
                      EaseCase{"BounceEnd", EaseType::easeOutBounce, 1.0f, 1.0f},
                      EaseCase{"ElasticStartHasNoSpecialCase", EaseType::easeOutElastic, 0.0f, 0.0f},
                      EaseCase{"ElasticEndOvershoots", EaseType::easeOutElastic, 1.0f, 1.00048828f},
                      EaseCase{"ElasticMiddle", EaseType::easeOutElastic, 0.5f, 1.015625f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EasingsHelper, BounceIsContinuousAtItsArcBoundaries) {
  // The bounce is made of four parabolas that meet at these three points. Samples lie 1e-4 to each
  // side, and the tolerance leaves room for the slope there, at most about 5.5, while a real jump
  // would exceed it.
  for (float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
    EXPECT_NEAR(EasingsHelper::easeOutBounce(edge - 1e-4f), EasingsHelper::easeOutBounce(edge + 1e-4f), 2e-3f)
        << "at " << edge;
  }
}

}  // namespace
