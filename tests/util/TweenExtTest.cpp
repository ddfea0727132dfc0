/*
 * Checks the interpolation function with a table of inputs and expected values, one test per row,
 * and its refusal of an unknown type. The third number means a largest step for MoveTowards but a
 * fraction of the way for the other two types.
 */
#include "util/TweenExt.h"

#include <gtest/gtest.h>

namespace {

using Util::TweenExt;
using Util::TweenType;

struct OpCase {
    TweenType Type;
    float From, To, T, Expected;
};

class TweenOperationTest : public ::testing::TestWithParam<OpCase> {};

TEST_P(TweenOperationTest, Value) {
    const OpCase c = GetParam();
    EXPECT_NEAR(TweenExt::DoOperation(c.Type, c.From, c.To, c.T), c.Expected, 1e-5f);
}

// MoveTowards stops at the target, and fractions above 1 count as 1. For InOutBack at 0.1, (2 x
// 0.1) squared is 0.04 and the result about -0.0375; at 0.9 it is about 1.0375.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenOperationTest,
    ::testing::Values(
        OpCase{TweenType::MoveTowards, 0, 10, 3, 3}, OpCase{TweenType::MoveTowards, 0, 10, 30, 10},
        OpCase{TweenType::MoveTowards, 5, 1, 2, 3}, OpCase{TweenType::Lerp, 2, 4, 0.5f, 3},
        OpCase{TweenType::Lerp, 2, 4, 1.5f, 4}, OpCase{TweenType::InOutBack, 0, 1, 0, 0},
        OpCase{TweenType::InOutBack, 0, 1, 0.5f, 0.5f}, OpCase{TweenType::InOutBack, 0, 1, 1, 1},
        OpCase{TweenType::InOutBack, 0, 1, 2, 1},
        // It dips below the start early on and overshoots the end late.
        OpCase{TweenType::InOutBack, 0, 1, 0.1f, 0.5f * 0.04f * (3.5949094f * 0.2f - 2.5949094f)},
        OpCase{TweenType::InOutBack, 0, 1, 0.9f, 0.5f * (0.04f * (3.5949094f * -0.2f + 2.5949094f) + 2.0f)}));

TEST(TweenExtTest, UnknownTypeIsAnArgumentError) {
    EXPECT_THROW(TweenExt::DoOperation(static_cast<TweenType>(3), 0.0f, 1.0f, 0.5f), std::invalid_argument);
}

} // namespace
