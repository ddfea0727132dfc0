// Easing curves at their key points.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine::Tweening;

namespace {

struct EaseCase {
    Ease E;
    float T;
    float Expected;
};

class EaseAt : public ::testing::TestWithParam<EaseCase> {};

// The tolerance absorbs float rounding in the curves that use powers, roots or sines.
TEST_P(EaseAt, KnownValue) {
    const auto& c = GetParam();
    EXPECT_NEAR(Evaluate(c.E, c.T), c.Expected, 1e-5f) << ToString(c.E) << " at " << c.T;
}

// Expected values follow from the curve formulas. OutExpo at 0.5 is 1 - 2^-5 = 0.96875. An In
// curve mirrors its Out curve, so InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at
// 0.25 is half of that, 0.1171875.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseAt,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::InOutCubic, 0.5f, 0.5f}, EaseCase{Ease::OutSine, 0.5f, 0.70710678f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutCirc, 0.5f, 0.5f},
                      // the back family overshoots: below 0 early, above 1 late
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.5f, 0.5f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}));

// The reel resize uses this closed form of the back in-out curve; the ease must agree with it.
TEST(Ease, InOutBackMatchesTheReelFormula) {
    // The samples lie on both sides of the middle and on it. At t = 0.2, u = 0.4 gives about
    // -0.0926; at t = 0.8, w = -0.4 gives about 1.0926, the mirror image. At 0.5 the second branch
    // runs with w = -1 and gives 0.5.
    for (float t : {0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f}) {
        float u = 2.0f * t, expected;
        if (u < 1.0f)
            expected = 0.5f * u * u * (3.5949094f * u - 2.5949094f);
        else {
            float w = u - 2.0f;
            expected = 0.5f * (w * w * (3.5949094f * w + 2.5949094f) + 2.0f);
        }
        EXPECT_NEAR(Evaluate(Ease::InOutBack, t), expected, 1e-6f) << t;
    }
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.0f);
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClamps) {
    // Needs the enum values to run from 0 without gaps, with Count last. A new curve is then
    // covered by itself, but fails here until ToString and TryParseEase both know its name.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f) << ToString(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f) << ToString(e);
        EXPECT_FLOAT_EQ(Evaluate(e, -3.0f), 0.0f) << ToString(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 7.0f), 1.0f) << ToString(e);
        // A point inside the range, where clamping cannot hide a bad result.
        EXPECT_FALSE(std::isnan(Evaluate(e, 0.37f))) << ToString(e);
        Ease parsed;
        // ASSERT rather than EXPECT, because parsed is uninitialised when parsing fails and must
        // not be read.
        ASSERT_TRUE(TryParseEase(ToString(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    Ease unused;
    EXPECT_FALSE(TryParseEase("InOutWobble", unused));
}

} // namespace
