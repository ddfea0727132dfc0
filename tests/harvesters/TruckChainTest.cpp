// The breadcrumb path: truck positions at arc lengths, and trimming.
#include "harvesters/TruckChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace HarvesterTests {
namespace {

using Harvesters::TruckChain;

// A straight path along +z, one point per unit from z = 0 (oldest) to z = length.
TruckChain Straight(int length) {
    TruckChain chain;
    for (int z = 0; z <= length; ++z)
        chain.AddNextPoint({0.0f, 0.0f, static_cast<float>(z)});
    return chain;
}

struct PositionsCase {
    std::vector<float> Distances;
    std::vector<float> ExpectedZ;
};

class TruckPositionsTest : public ::testing::TestWithParam<PositionsCase> {};

TEST_P(TruckPositionsTest, PointsLieAtTheCumulativeDistancesBehindTheNewestPoint) {
    const PositionsCase c = GetParam();
    TruckChain chain = Straight(20);
    std::vector<glm::vec3> result;
    chain.GetTruckPositions(c.Distances, result);
    ASSERT_EQ(result.size(), c.ExpectedZ.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        EXPECT_NEAR(result[i].z, c.ExpectedZ[i], 1e-4f) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, TruckPositionsTest,
                         ::testing::Values(PositionsCase{{1.5f, 3, 3, 3, 3},
                                                         {18.5f, 15.5f, 12.5f, 9.5f, 6.5f}},
                                           // Mid-segment starts carry over to the next distance.
                                           PositionsCase{{0.25f, 0.5f, 0.5f}, {19.75f, 19.25f, 18.75f}},
                                           // A path shorter than the total yields fewer points.
                                           PositionsCase{{8, 8, 8}, {12.0f, 4.0f}},
                                           PositionsCase{{0, 20}, {20.0f, 0.0f}}, PositionsCase{{25}, {}}));

TEST(TruckChainTest, PathOfOnePointPlacesNobody) {
    TruckChain chain;
    chain.AddNextPoint({1, 2, 3});
    std::vector<glm::vec3> result{{9, 9, 9}};
    const std::vector<float> d{1.0f};
    chain.GetTruckPositions(d, result);
    EXPECT_TRUE(result.empty());
}

TEST(TruckChainTest, TrimKeepsTheNewestStretchAndCutsTheLastSegment) {
    TruckChain chain = Straight(20);
    chain.TrimToLength(7.5f);
    const auto& p = chain.Points();
    ASSERT_EQ(p.size(), 9u);
    EXPECT_NEAR(p.front().z, 12.5f, 1e-4f);
    EXPECT_NEAR(p[1].z, 13.0f, 1e-4f);
    EXPECT_NEAR(p.back().z, 20.0f, 1e-4f);

    TruckChain shorter = Straight(5);
    shorter.TrimToLength(7.5f);
    EXPECT_EQ(shorter.Points().size(), 6u);
}

// A trimmed path keeps walking and trimming right: its cut segment measures half a unit now, and
// the path grows on at its new end.
TEST(TruckChainTest, ATrimmedPathMeasuresItsCutSegmentAndGrowsOn) {
    TruckChain chain = Straight(20);
    chain.TrimToLength(7.5f);
    chain.AddNextPoint({0.0f, 0.0f, 21.0f});
    std::vector<glm::vec3> result;
    const std::vector<float> d{8.25f, 0.25f, 0.5f};
    chain.GetTruckPositions(d, result);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NEAR(result[0].z, 12.75f, 1e-4f);
    EXPECT_NEAR(result[1].z, 12.5f, 1e-4f);

    chain.TrimToLength(8.25f);
    ASSERT_EQ(chain.Points().size(), 10u);
    EXPECT_NEAR(chain.Points().front().z, 12.75f, 1e-4f);
    chain.Clear();
    chain.AddNextPoint({0, 0, 0});
    chain.AddNextPoint({0, 0, 2});
    chain.GetTruckPositions(std::vector<float>{1.0f}, result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(result[0].z, 1.0f, 1e-4f);
}

// A path trimmed every frame for far longer than its store holds: trimmed points are reused in
// place, and the path is the newest stretch each time.
TEST(TruckChainTest, ALongDriveTrimmedEveryFrameKeepsTheNewestStretch) {
    TruckChain chain;
    chain.Reserve(8);
    std::vector<glm::vec3> result;
    for (int z = 0; z <= 200; ++z) {
        chain.AddNextPoint({0.0f, 0.0f, static_cast<float>(z)});
        chain.TrimToLength(4.5f);
        const auto p = chain.Points();
        ASSERT_EQ(p.back().z, static_cast<float>(z));
        if (z < 5) {
            ASSERT_EQ(p.size(), static_cast<std::size_t>(z + 1));
            continue;
        }
        ASSERT_EQ(p.size(), 6u) << z;
        ASSERT_NEAR(p.front().z, static_cast<float>(z) - 4.5f, 1e-3f) << z;
        chain.GetTruckPositions(std::vector<float>{1.5f, 3.0f, 1.0f}, result);
        ASSERT_EQ(result.size(), 2u) << z;
        ASSERT_NEAR(result[1].z, static_cast<float>(z) - 4.5f, 1e-3f) << z;
    }
}

// The trim found in the placing walk cuts exactly where TrimToLength would, to the bit: a winding
// drive with repeated points (zero-length segments), paths shorter than the trim and than the
// trucks, and a trim shorter than the trucks.
TEST(TruckChainTest, ATrimPlannedInThePlacingWalkCutsAsTrimToLength) {
    struct Case {
        const char* Name;
        std::vector<float> Distances;
        float Trim;
    };
    const std::vector<Case> cases = {
        {"trim beyond the trucks", {0.7f, 2.5f, 2.5f, 2.5f, 2.5f}, 13.3f},
        {"trim among the trucks", {0.7f, 2.5f, 2.5f, 2.5f, 2.5f}, 4.1f},
        {"zero spacings", {0.0f, 0.0f, 1.25f}, 3.0f},
        {"no trucks", {}, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TruckChain planned, plain;
        std::vector<glm::vec3> a, b;
        for (int frame = 0; frame < 400; ++frame) {
            const float t = static_cast<float>(frame) * 0.05f;
            // Every fifth point repeats the last: the harvester stood still for a frame.
            const glm::vec3 point(std::sin(t) * 7.0f, 0.0f, t * 3.0f + std::cos(t * 1.7f));
            const glm::vec3 at = frame % 5 == 4 && frame > 0 ? plain.Points().back() : point;
            planned.AddNextPoint(at);
            plain.AddNextPoint(at);
            planned.GetTruckPositions(c.Distances, a, c.Trim);
            plain.GetTruckPositions(c.Distances, b);
            ASSERT_EQ(a, b) << frame;
            planned.TrimAsPlanned();
            plain.TrimToLength(c.Trim);
            ASSERT_TRUE(std::equal(planned.Points().begin(), planned.Points().end(), plain.Points().begin(),
                                   plain.Points().end()))
                << frame;
        }
    }
}

} // namespace
} // namespace HarvesterTests
