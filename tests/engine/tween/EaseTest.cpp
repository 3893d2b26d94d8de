/*
 * Checks the easing curves from three sides: rules that hold for every curve, relations between
 * the In, Out and InOut forms of one family, and single points with known values. The first suite
 * walks all enum values by number, so a newly added curve is covered once the count includes it.
 * The family and sample tables are written by hand and have to be extended separately. A last test
 * fixes the default and the handling of unknown values and names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {

// The parameter is the enum's integer value, so the enumerators have to run from 0 to kEaseCount -
// 1 without gaps.
class EveryEase : public ::testing::TestWithParam<int> {
 protected:
  Ease ease() const { return static_cast<Ease>(GetParam()); }
};

// The ends are compared exactly, because a finished tween must land on its target and not merely
// close to it. Input outside 0 to 1 is clamped and NaN counts as 0. In between, the values need
// only be finite, since back and elastic curves leave the 0 to 1 range.
TEST_P(EveryEase, StartsAtZeroEndsAtOneAndClampsItsInput) {
  EXPECT_EQ(Evaluate(ease(), 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(ease(), 1.0f), 1.0f);
  EXPECT_EQ(Evaluate(ease(), -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(ease(), 3.0f), 1.0f);
  EXPECT_EQ(Evaluate(ease(), std::numeric_limits<float>::quiet_NaN()), 0.0f);
  for (int i = 1; i < 100; ++i) EXPECT_TRUE(std::isfinite(Evaluate(ease(), i / 100.0f))) << i;
}

TEST_P(EveryEase, NameRoundTrips) {
  Ease parsed = Ease::Linear;
  ASSERT_TRUE(engine::ParseEase(engine::ToString(ease()), parsed));
  EXPECT_EQ(parsed, ease());
}

// Range leaves out its upper end. ToString also supplies the test names, so two curves with the
// same text would clash here.
INSTANTIATE_TEST_SUITE_P(All, EveryEase, ::testing::Range(0, engine::kEaseCount),
                         [](const auto& info) { return std::string(engine::ToString(static_cast<Ease>(info.param))); });

// Each family's Out form mirrors its In form, and (for all but back and elastic, which use their own
// constants there) the InOut form is In squeezed into the first half and Out into the second.
struct Family {
  const char* name;
  Ease in, out, inOut;
  // Whether the first half of InOut is the In curve at half size.
  bool halves;
};

class EaseFamily : public ::testing::TestWithParam<Family> {};

TEST_P(EaseFamily, OutMirrorsInAndInOutJoinsTheHalves) {
  const Family f = GetParam();
  for (int i = 1; i < 20; ++i) {
    const float t = i / 20.0f;
    // Out is In turned by half a circle about the middle point. For Quad at t = 0.25 that is 1 -
    // 0.75 * 0.75 = 0.4375.
    EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << t;
    EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 1e-5f) << t;
    // The lower half is enough, because the symmetry checked above carries the result over to the
    // upper half. For Quad at t = 0.25, In(0.5) / 2 is 0.125.
    if (f.halves && t < 0.5f) {
      EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2 * t) / 2, 1e-5f) << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, EaseFamily,
                         ::testing::Values(Family{"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
                                           Family{"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
                                           Family{"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
                                           Family{"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
                                           Family{"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
                                           Family{"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
                                           Family{"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
                                           Family{"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                                           Family{"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                                                  false},
                                           Family{"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sample points worked out by hand from each curve's closed form.
struct Sample {
  Ease ease;
  float t;
  float expected;
};

class EaseSample : public ::testing::TestWithParam<Sample> {};

TEST_P(EaseSample, MatchesClosedForm) {
  const Sample s = GetParam();
  // The suite has no name generator, so the message is what tells which curve and point failed.
  EXPECT_NEAR(Evaluate(s.ease, s.t), s.expected, 1e-5f) << engine::ToString(s.ease) << " at " << s.t;
}

// Several values follow from one another by mirroring: OutBack at 0.5 is 1 + 0.0876975, and
// InBounce at 0.5 is 1 - 0.765625 = 0.234375. InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375. The
// OutBounce points fall in three different hops, each of which has its own parabola.
INSTANTIATE_TEST_SUITE_P(
    ClosedForms, EaseSample,
    ::testing::Values(
        Sample{Ease::Linear, 0.3f, 0.3f}, Sample{Ease::InSine, 0.5f, 0.2928932f},  // 1 - cos(pi/4)
        Sample{Ease::OutSine, 0.5f, 0.7071068f},                                   // sin(pi/4)
        Sample{Ease::InOutSine, 0.25f, 0.1464466f},                                // (1 - cos(pi/4)) / 2
        Sample{Ease::InQuad, 0.5f, 0.25f}, Sample{Ease::OutQuad, 0.5f, 0.75f}, Sample{Ease::InOutQuad, 0.25f, 0.125f},
        Sample{Ease::InCubic, 0.5f, 0.125f}, Sample{Ease::OutCubic, 0.5f, 0.875f},
        Sample{Ease::InOutCubic, 0.75f, 0.9375f}, Sample{Ease::InQuart, 0.5f, 0.0625f},
        Sample{Ease::OutQuart, 0.5f, 0.9375f}, Sample{Ease::InQuint, 0.5f, 0.03125f},
        Sample{Ease::InOutQuint, 0.25f, 0.015625f}, Sample{Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
        Sample{Ease::OutExpo, 0.5f, 0.96875f}, Sample{Ease::InOutExpo, 0.5f, 0.5f},
        Sample{Ease::InCirc, 0.6f, 0.2f},                                                    // 1 - sqrt(1 - 0.36)
        Sample{Ease::OutCirc, 0.4f, 0.8f}, Sample{Ease::InBack, 0.5f, -0.0876975f},          // 2.70158/8 - 1.70158/4
        Sample{Ease::OutBack, 0.5f, 1.0876975f}, Sample{Ease::InElastic, 0.5f, -0.015625f},  // -2^-5 sin(pi/6)
        Sample{Ease::OutElastic, 0.5f, 1.015625f}, Sample{Ease::OutBounce, 0.2f, 0.3025f},   // 7.5625 * 0.04
        Sample{Ease::OutBounce, 0.5f, 0.765625f},     // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
        Sample{Ease::OutBounce, 0.95f, 0.98453125f},  // last hop
        Sample{Ease::InBounce, 0.5f, 0.234375f}));

TEST(Ease, DefaultIsOutQuadAndUnknownValuesAreLinear) {
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
  // A value outside the enum hands the input straight back.
  EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(999), 0.3f), 0.3f);
  // Starts from a curve that is neither the default nor Linear, so a failed parse that wrote
  // either of them would be noticed.
  Ease e = Ease::InQuad;
  EXPECT_FALSE(engine::ParseEase("NoSuchEase", e));
  EXPECT_EQ(e, Ease::InQuad);
}

}  // namespace
