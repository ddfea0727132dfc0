// Ground-plane boxes: axis-aligned box rules, the oriented box's placement, distance and hull, and
// the separating-axis tests against an independent double-precision reference.
#include "field/AABB2D.h"
#include "field/OBB2DData.h"
#include "field/SATExt.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using Field::AABB2D;
using Field::OBB2DData;
using Field::SATExt;

// Overlap and distance answers are pinned in two ways: by small cases worked out by hand, and by
// seeded random boxes whose answer comes from a second calculation. WorldCorners turns a box into
// four points in double precision, and ReferenceGap projects two such point sets on their edge
// normals and returns one signed number, negative when they overlap. Angles enter the OBB2DData
// constructor in degrees, while its Rotation is read back in radians. Beyond the constant NaN the
// tests share no state, so they can run in any order.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(AABB2DTest, ContainsIsInclusiveAndIntersectsIsStrict) {
    // Spans x 0.5..1.5 and y 1..3. These edges are exact in float, so the corner (1.5, 3) can be
    // tested without a tolerance.
    const AABB2D box{{1.0f, 2.0f}, {0.5f, 1.0f}};
    EXPECT_TRUE(box.Contains(glm::vec2{1.5f, 3.0f})); // corner
    EXPECT_FALSE(box.Contains(glm::vec2{1.5001f, 2.0f}));
    EXPECT_TRUE(box.Contains(AABB2D{{1.0f, 2.0f}, {0.5f, 1.0f}}));
    EXPECT_FALSE(box.Contains(AABB2D{{1.1f, 2.0f}, {0.5f, 1.0f}}));
    // Touching along x: not an intersection; overlapping by a little: one.
    EXPECT_FALSE(box.Intersects(AABB2D{{2.0f, 2.0f}, {0.5f, 1.0f}}));
    // The left edge is 1.49, just 0.01 inside the right edge at 1.5.
    EXPECT_TRUE(box.Intersects(AABB2D{{1.99f, 2.0f}, {0.5f, 1.0f}}));
}

TEST(AABB2DTest, EncapsulateIgnoresNaNCoordinatesPerSide) {
    // Each point below has one usable coordinate. The first widens x to 0..2 and leaves y alone,
    // the second widens y to -4..0 and leaves x alone.
    AABB2D box{{0.0f, 0.0f}, {0.0f, 0.0f}};
    box.Encapsulate({2.0f, NaN});
    box.Encapsulate({NaN, -4.0f});
    EXPECT_EQ(box.Min(), glm::vec2(0.0f, -4.0f));
    EXPECT_EQ(box.Max(), glm::vec2(2.0f, 0.0f));
}

// The world corners of a box are Center + rot(-Rotation)(+-h): a positive yaw turns +y toward +x.
TEST(OBB2DDataTest, PositiveYawTurnsTheBoxForwardAxisTowardPlusX) {
    const OBB2DData box({0.0f, 0.0f}, {0.1f, 2.0f}, 30.0f);
    const glm::vec2 along{std::sin(0.5235988f), std::cos(0.5235988f)};
    EXPECT_EQ(box.SqrDistToPoint(1.8f * along), 0.0f);
    // The mirrored point (-0.9, 1.56) is about 1.46 away from the thin box, a squared distance
    // near 2.1. A yaw of the wrong sign would give 0 here and fail the check above.
    EXPECT_GT(box.SqrDistToPoint({-1.8f * along.x, 1.8f * along.y}), 0.5f);
    EXPECT_NEAR(box.SqrDistToPoint(2.0f * along), 0.0f, 1e-6f); // tip of the box
}

TEST(OBB2DDataTest, SqrDistToPointCases) {
    struct Case {
        glm::vec2 halfExtents;
        float degrees;
        glm::vec2 point;
        float expected;
    };
    // The distance is taken per axis beyond the half extent, then squared and summed: (2, 3) lies
    // 1 past both sides, giving 1 + 1 = 2. At 90 degrees the half extents trade places, so (0,
    // 1.5) lies 0.5 past a reach of 1, giving 0.25.
    const Case cases[] = {
        {{1.0f, 2.0f}, 0.0f, {1.0f, 0.5f}, 0.0f}, // on the edge
        {{1.0f, 2.0f}, 0.0f, {1.0f, 2.0f}, 0.0f}, // on the corner
        {{1.0f, 2.0f}, 0.0f, {3.0f, 0.0f}, 4.0f},
        {{1.0f, 2.0f}, 0.0f, {2.0f, 3.0f}, 2.0f},   // off the corner
        {{1.0f, 2.0f}, 90.0f, {1.5f, 0.0f}, 0.0f},  // reaches 2 along world x
        {{1.0f, 2.0f}, 90.0f, {0.0f, 1.5f}, 0.25f}, // reaches 1 along world y
    };
    for (const Case& c : cases) {
        const OBB2DData box({0.0f, 0.0f}, c.halfExtents, c.degrees);
        EXPECT_NEAR(box.SqrDistToPoint(c.point), c.expected, 1e-6f)
            << c.degrees << " " << c.point.x << "," << c.point.y;
    }
    // A NaN point must not come out as distance 0, which would read as inside. With NaN, a test
    // such as distance <= limit is false.
    EXPECT_TRUE(std::isnan(OBB2DData({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f).SqrDistToPoint({NaN, 0.0f})));
}

TEST(OBB2DDataTest, ConstructionRoundsTheAngleOnceAndKeepsOwnFrameCorners) {
    const OBB2DData box({3.0f, 4.0f}, {1.0f, 2.0f}, 37.0f);
    EXPECT_EQ(box.Rotation, 37.0f * 0.017453292f);
    // Compared exactly: the matrix holds the cosine and sine of the negated angle, computed in
    // double from the already rounded Rotation and rounded to float once. Doing the trigonometry
    // in float could differ in the last bit.
    EXPECT_EQ(box.ToLocalRotation[0].x, static_cast<float>(std::cos(-static_cast<double>(box.Rotation))));
    EXPECT_EQ(box.ToLocalRotation[0].y, static_cast<float>(std::sin(-static_cast<double>(box.Rotation))));
    EXPECT_EQ(box.ToLocalRotation[1].x, -box.ToLocalRotation[0].y);
    // Min and Max ignore the 37 degrees: they are (3 - 1, 4 - 2) and (3 + 1, 4 + 2). They are not
    // world bounds; ToEncapsulatedAABB gives those.
    EXPECT_EQ(box.Min, glm::vec2(2.0f, 2.0f));
    EXPECT_EQ(box.Max, glm::vec2(4.0f, 6.0f));
    const OBB2DData same = OBB2DData::CreateWithRadians({3.0f, 4.0f}, {1.0f, 2.0f}, box.Rotation);
    // Near 0.65 neighbouring floats are about 6e-8 apart, so this tolerance admits one rounding
    // step.
    EXPECT_NEAR(same.Rotation, box.Rotation, 1e-7f);
}

TEST(OBB2DDataTest, EncapsulatedAABB) {
    // A half extent of the hull is h.x * |cos| + h.y * |sin| on x, here 0.707 + 0.707.
    const AABB2D at45 = OBB2DData({1.0f, -1.0f}, {1.0f, 1.0f}, 45.0f).ToEncapsulatedAABB();
    EXPECT_EQ(at45.Center, glm::vec2(1.0f, -1.0f));
    EXPECT_NEAR(at45.Extents.x, std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(at45.Extents.y, std::sqrt(2.0f), 1e-6f);
    const AABB2D at90 = OBB2DData({0.0f, 0.0f}, {4.0f, 1.5f}, 90.0f).ToEncapsulatedAABB();
    EXPECT_NEAR(at90.Extents.x, 1.5f, 1e-6f);
    EXPECT_NEAR(at90.Extents.y, 4.0f, 1e-6f);
}

TEST(OBB2DDataTest, ZeroHalfExtentGivesAZeroAxis) {
    const OBB2DData flat({0.0f, 0.0f}, {0.0f, 1.0f}, 30.0f);
    // Zero rather than NaN, which dividing by a zero length would give; NaN would make every
    // comparison of projections on this axis false.
    EXPECT_EQ(flat.AxisX(), glm::vec2(0.0f));
    EXPECT_NEAR(glm::length(flat.AxisY()), 1.0f, 1e-6f);
    // Every projection on the zero axis is 0, so it never separates: a segment crossing a box overlaps it.
    EXPECT_TRUE(SATExt::Intersects(OBB2DData({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f), flat));
    const Field::Interval2D onZero =
        SATExt::GetInterval(OBB2DData({5.0f, 5.0f}, {1.0f, 1.0f}, 10.0f), {0.0f, 0.0f});
    EXPECT_EQ(onZero.Min, 0.0f);
    EXPECT_EQ(onZero.Max, 0.0f);
}

TEST(SATExtTest, BoxAgainstBoxCases) {
    struct Case {
        glm::vec2 c1, h1;
        float r1;
        glm::vec2 c2, h2;
        float r2;
        bool overlap;
    };
    // Touching counts as overlap here, unlike in AABB2D::Intersects. In the diagonal case the
    // centers (0, 0) and (0.9, 0.9) are 1.273 apart along the second box's axis, while the boxes
    // reach 0.707 + 0.5 = 1.207, so they are separate; at 0.8 the distance is 1.131 and they
    // overlap.
    const Case cases[] = {
        {{0, 0}, {0.5f, 0.5f}, 0, {1.0f, 0}, {0.5f, 0.5f}, 0, true}, // touching
        {{0, 0}, {0.5f, 0.5f}, 0, {1.0001f, 0}, {0.5f, 0.5f}, 0, false},
        {{0, 0}, {0.5f, 0.5f}, 0, {0, -1.0f}, {0.5f, 0.5f}, 0, true},
        // Hulls overlap, but the second box's diagonal axis separates them.
        {{0, 0}, {0.5f, 0.5f}, 0, {0.9f, 0.9f}, {0.5f, 0.5f}, 45, false},
        {{0, 0}, {0.5f, 0.5f}, 0, {0.8f, 0.8f}, {0.5f, 0.5f}, 45, true},
        // A long thin box reaching out toward +x+z meets a box placed there, not its mirror image.
        {{0, 0}, {0.1f, 3.0f}, 45, {2.0f, 2.0f}, {0.2f, 0.2f}, 10, true},
        {{0, 0}, {0.1f, 3.0f}, 45, {-2.0f, 2.0f}, {0.2f, 0.2f}, 10, false},
    };
    for (const Case& c : cases) {
        const OBB2DData a(c.c1, c.h1, c.r1), b(c.c2, c.h2, c.r2);
        EXPECT_EQ(SATExt::Intersects(a, b), c.overlap) << c.c2.x << "," << c.c2.y << " r2=" << c.r2;
        // The order of the arguments must not matter; a test that tried the axes of just one box
        // would fail the diagonal case in one of the two orders.
        EXPECT_EQ(SATExt::Intersects(b, a), c.overlap) << "swapped " << c.c2.x << "," << c.c2.y;
    }
}

TEST(SATExtTest, OrientedBoxAgainstWorldBoxUsesTheWorldPlacement) {
    const OBB2DData thin({0.0f, 0.0f}, {0.1f, 3.0f}, 45.0f); // reaches toward +x+z
    const AABB2D there{{2.0f, 2.0f}, {0.2f, 0.2f}};
    const AABB2D mirror{{-2.0f, 2.0f}, {0.2f, 0.2f}};
    // Ties the two calculations together: the point distance and the overlap tests must turn the
    // box the same way.
    EXPECT_EQ(thin.SqrDistToPoint(there.Center), 0.0f);
    EXPECT_TRUE(SATExt::Intersects(thin, there));
    EXPECT_TRUE(SATExt::Intersects(there, thin));
    EXPECT_FALSE(SATExt::Intersects(thin, mirror));
    // Touching a face edge to edge overlaps.
    EXPECT_TRUE(SATExt::Intersects(OBB2DData({0, 0}, {1, 1}, 0), AABB2D{{2.0f, 0.0f}, {1.0f, 1.0f}}));
    EXPECT_FALSE(SATExt::Intersects(OBB2DData({0, 0}, {1, 1}, 0), AABB2D{{2.001f, 0.0f}, {1.0f, 1.0f}}));
}

TEST(SATExtTest, DiagnosticOverlapAgreesAndDescribesItsRays) {
    const AABB2D aabb{{0.0f, 0.0f}, {1.0f, 1.0f}};
    const OBB2DData obb({3.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
    Field::SATAxisDiagnostic diagnostic;
    for (const glm::vec2 axis : {glm::vec2{1, 0}, glm::vec2{0, 1}}) {
        EXPECT_EQ(SATExt::OverlapOnAxisVisualize(aabb, obb, axis, 2, &diagnostic),
                  SATExt::OverlapOnAxis(aabb, obb, axis));
    }
    // Repeated because the last pass of the loop left the diagnostic describing the axis (0, 1).
    // On x the boxes project to -1..1 and 2..4, so 2 <= 1 fails.
    SATExt::OverlapOnAxisVisualize(aabb, obb, {1, 0}, 2, &diagnostic);
    EXPECT_EQ(diagnostic.LogLine, "Axis (1, 0) bMin:2<=aMax1 False aMin:-1<=bMax4");
    EXPECT_EQ(diagnostic.AabbRay.Origin, glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_EQ(diagnostic.AabbRay.Direction, glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(diagnostic.ObbRay.Origin, glm::vec3(0.0f, 0.0f, 20.1f));
}

// Reference: separating axes of the world corners in double precision.
std::array<glm::dvec2, 4> WorldCorners(const OBB2DData& b) {
    const double r = b.Rotation;
    std::array<glm::dvec2, 4> out;
    // The signs walk around the outline, so neighbouring entries share an edge. ReferenceGap
    // builds its edges from neighbours and would take diagonals for sides in another order.
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const double lx = sx[i] * b.HalfExtents.x, ly = sy[i] * b.HalfExtents.y;
        // rot(-r)
        out[i] = {b.Center.x + lx * std::cos(-r) - ly * std::sin(-r),
                  b.Center.y + lx * std::sin(-r) + ly * std::cos(-r)};
    }
    return out;
}

// Signed gap on the best separating axis: > 0 separated, < 0 overlapping.
double ReferenceGap(const std::array<glm::dvec2, 4>& a, const std::array<glm::dvec2, 4>& b) {
    double best = -1e300;
    for (const auto* poly : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            glm::dvec2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
            glm::dvec2 n{-e.y, e.x};
            // Unit length makes the gap a distance in world units, which the 1e-3 limit below
            // relies on. An edge of length zero would divide by zero; the random half extents
            // start at 0.2.
            n /= std::sqrt(n.x * n.x + n.y * n.y);
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (const auto& p : a) {
                double d = p.x * n.x + p.y * n.y;
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (const auto& p : b) {
                double d = p.x * n.x + p.y * n.y;
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            // For -1..1 and 2..4 the gap is 2 - 1 = 1; for -1..1 and 0.5..3 it is -0.5. One axis
            // with a positive gap is enough to separate, hence the maximum over the axes.
            best = std::max(best, std::max(bmin - amax, amin - bmax));
        }
    }
    return best;
}

TEST(SATExtTest, RandomBoxesAgreeWithAWorldCornerReference) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-4.0f, 4.0f), half(0.2f, 3.0f), deg(-360.0f, 360.0f);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const OBB2DData a({pos(rng), pos(rng)}, {half(rng), half(rng)}, deg(rng));
        const OBB2DData b({pos(rng), pos(rng)}, {half(rng), half(rng)}, deg(rng));
        const double gap = ReferenceGap(WorldCorners(a), WorldCorners(b));
        // Also skips the world box check of this round, which is why the count below covers the
        // first check alone.
        if (std::fabs(gap) < 1e-3) continue; // too close to call in float
        ++checked;
        ASSERT_EQ(SATExt::Intersects(a, b), gap < 0) << i;
        const AABB2D world{{pos(rng), pos(rng)}, {half(rng), half(rng)}};
        // The same world box as an unrotated oriented one, so that WorldCorners can take it.
        const OBB2DData asBox(world.Center, world.Extents, 0.0f);
        const double worldGap = ReferenceGap(WorldCorners(a), WorldCorners(asBox));
        if (std::fabs(worldGap) >= 1e-3) {
            ASSERT_EQ(SATExt::Intersects(a, world), worldGap < 0) << i;
        }
    }
    // Keeps the skip from hollowing out the test: fewer than 1000 of the 20000 pairs may be too
    // close to call.
    EXPECT_GT(checked, 19000);
}

} // namespace
