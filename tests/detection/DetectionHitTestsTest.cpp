// Hit tests: inclusive boundaries and the positions each hit records; duplicate removal.
#include "detection/DetectionHitTests.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Detection::DetectionHitTests;
using Detection::Components::DetectionHit2D;
using Field::OBB2DData;

const ECS::Entity Plant{7, 2};

TEST(DetectionHitTestsTest, BoundariesAreInclusiveAndHitsRecordBothCentres) {
    const OBB2DData box({0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f);
    std::vector<DetectionHit2D> hits;
    // A circle whose centre lies exactly its radius from the box edge.
    EXPECT_TRUE(DetectionHitTests::TestOBBToCircleHit(box, {1.5f, 0.0f}, 0.5f, Plant, hits));
    EXPECT_FALSE(DetectionHitTests::TestOBBToCircleHit(box, {1.5f, 0.0f}, 0.49f, Plant, hits));
    // Circles whose centres are exactly the sum of the radii apart.
    EXPECT_TRUE(
        DetectionHitTests::TestCircleToCircleHit({0.0f, 0.0f}, 0.75f, {1.0f, 0.0f}, 0.25f, Plant, hits));
    EXPECT_FALSE(
        DetectionHitTests::TestCircleToCircleHit({0.0f, 0.0f}, 0.75f, {1.0f, 0.0f}, 0.24f, Plant, hits));
    // A box exactly the detector radius from the detector centre.
    const OBB2DData sheaf({3.0f, 0.0f}, {0.5f, 0.5f}, 90.0f);
    EXPECT_TRUE(DetectionHitTests::TestCircleToOBBHit({0.0f, 0.0f}, 2.5f, sheaf, Plant, hits));
    EXPECT_FALSE(DetectionHitTests::TestCircleToOBBHit({0.0f, 0.0f}, 2.4f, sheaf, Plant, hits));
    // Boxes touching edge to edge.
    EXPECT_TRUE(
        DetectionHitTests::TestOBBToOBBHit(box, OBB2DData({2.0f, 0.5f}, {1.0f, 1.0f}, 0.0f), Plant, hits));
    EXPECT_FALSE(
        DetectionHitTests::TestOBBToOBBHit(box, OBB2DData({2.01f, 0.5f}, {1.0f, 1.0f}, 0.0f), Plant, hits));

    const std::vector<DetectionHit2D> expected{
        {Plant, {0.0f, 0.0f}, {1.5f, 0.0f}},
        {Plant, {0.0f, 0.0f}, {1.0f, 0.0f}},
        {Plant, {0.0f, 0.0f}, {3.0f, 0.0f}},
        {Plant, {0.0f, 0.0f}, {2.0f, 0.5f}},
    };
    EXPECT_EQ(hits, expected);
}

TEST(DetectionHitTestsTest, UniqueHitsDropExactCopiesOnly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ECS::Entity other{8, 1}, otherVersion{7, 3};
    std::vector<DetectionHit2D> hits{
        {Plant, {1, 1}, {2, 2}},        {other, {1, 1}, {2, 2}},
        {Plant, {1, 1}, {2, 2}}, // copy
        {Plant, {5, 1}, {2, 2}}, // same plant from another shape: stays
        {otherVersion, {1, 1}, {2, 2}}, {Plant, {-0.0f, 1}, {2, 2}},
        {Plant, {0.0f, 1}, {2, 2}},                              // equal to the one before: -0 == 0
        {Plant, {nan, 1}, {2, 2}},                               // NaN equals nothing: both stay
        {Plant, {nan, 1}, {2, 2}},      {other, {1, 1}, {2, 2}}, // copy
    };
    DetectionHitTests::EnsureUniqueHitsOnly(hits);
    EXPECT_EQ(hits.size(), 7u);
    for (std::size_t i = 0; i < hits.size(); ++i)
        for (std::size_t j = i + 1; j < hits.size(); ++j)
            EXPECT_FALSE(hits[i] == hits[j]) << i << " " << j;
    EXPECT_EQ(std::hash<DetectionHit2D>{}({Plant, {-0.0f, 1}, {2, 2}}),
              std::hash<DetectionHit2D>{}({Plant, {0.0f, 1}, {2, 2}}));

    std::vector<DetectionHit2D> none;
    DetectionHitTests::EnsureUniqueHitsOnly(none);
    EXPECT_TRUE(none.empty());
}

} // namespace
