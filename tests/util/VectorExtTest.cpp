/*
 * Pins the sign, wrap and rounding conventions of the vector and angle helpers with fixed worked
 * values. Angles are in degrees, and a positive quarter turn about +Y takes +Z to +X, both when an
 * angle is measured and when a vector is rotated.
 */
#include "util/VectorExt.h"

#include <gtest/gtest.h>

namespace {

using Util::VectorExt;

struct SignedCase {
    glm::vec3 From, To;
    float Expected;
};

class SignedAngleTest : public ::testing::TestWithParam<SignedCase> {};

TEST_P(SignedAngleTest, ClockwiseFromAboveIsPositive) {
    const SignedCase c = GetParam();
    EXPECT_NEAR(VectorExt::SignedAngle(c.From, c.To, {0, 1, 0}), c.Expected, 1e-3f);
}

// The zero vector has no direction, so 0 is expected; a NaN would fail EXPECT_NEAR.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignedAngleTest,
    ::testing::Values(SignedCase{{0, 0, 1}, {1, 0, 0}, 90.0f}, SignedCase{{0, 0, 1}, {-1, 0, 0}, -90.0f},
                      SignedCase{{0, 0, 1}, {0, 0, -1}, 180.0f}, // opposite counts as +180
                      SignedCase{{0, 0, 1}, {0, 0, 0}, 0.0f}));

TEST(VectorExtTest, CourseMovesTakeTheShorterArc) {
    EXPECT_FLOAT_EQ(VectorExt::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(VectorExt::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Within reach it lands on the target itself, unnormalised.
    EXPECT_FLOAT_EQ(VectorExt::MoveTowardsAngle(10.0f, 370.0f, 5.0f), 370.0f);
    // Half of the 20 degree arc is added to 350, which gives 360 and not a wrapped 0.
    EXPECT_FLOAT_EQ(VectorExt::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_DOUBLE_EQ(VectorExt::RoundHalfEven(2.5), 2.0);
    EXPECT_DOUBLE_EQ(VectorExt::RoundHalfEven(0.25, 1), 0.2);
    // Halves go to the even neighbour at any number of decimals, negative ones too.
    struct Case {
        double Value;
        int Decimals;
        double Rounded;
    };
    // 0.125, 0.375, 1250 and 1350 are exact in binary, so these are true ties; 23 decimals must
    // leave 12.5 unchanged.
    for (const Case c :
         {Case{0.125, 2, 0.12}, Case{0.375, 2, 0.38}, Case{1234.5678, 0, 1235.0}, Case{1250.0, -2, 1200.0},
          Case{1350.0, -2, 1400.0}, Case{12.5, 23, 12.5}, Case{19.83, 4, 19.83}})
        EXPECT_DOUBLE_EQ(VectorExt::RoundHalfEven(c.Value, c.Decimals), c.Rounded)
            << c.Value << " " << c.Decimals;
    const glm::vec3 right = VectorExt::RotateAboutUp({0, 0, 1}, 90.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(right.z, 0.0f, 1e-6f);
}

} // namespace
