// Hit tests: inclusive boundaries and the positions each hit records; duplicate removal.
#include "detection/DetectionHitTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <tuple>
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

// Hits arrive in every shape a frame makes: already in order (one shape's plants), in order with
// a few more after (a detector's sheaves after its plants, and more than a few) and in no order
// at all. Each way must give the same survivors, ordered by entity and then positions.
TEST(DetectionHitTestsTest, UniqueHitsAreOrderedWhateverOrderTheyCameIn) {
    std::mt19937 random(11);
    const auto hitOf = [&] {
        std::uniform_int_distribution<int> index(1, 9), coord(0, 3);
        return DetectionHit2D{ECS::Entity{index(random), 1 + index(random) % 2},
                              {static_cast<float>(coord(random)), 1.0f},
                              {2.0f, static_cast<float>(coord(random))}};
    };
    const auto key = [](const DetectionHit2D& h) {
        return std::tuple{h.Entity.Index,  h.Entity.Version, h.DetectorPos.x,
                          h.DetectorPos.y, h.HitAtPos.x,     h.HitAtPos.y};
    };
    struct Shape {
        int ordered; // hits in order at the front
        int after;   // hits in any order after them
    };
    for (const Shape shape : {Shape{40, 0}, Shape{40, 1}, Shape{60, 16}, Shape{60, 17}, Shape{0, 120}}) {
        std::vector<DetectionHit2D> hits;
        for (int i = 0; i < shape.ordered + shape.after; ++i)
            hits.push_back(hitOf());
        std::sort(hits.begin(), hits.begin() + shape.ordered,
                  [&](const auto& a, const auto& b) { return key(a) < key(b); });
        std::vector<DetectionHit2D> expected = hits;
        std::sort(expected.begin(), expected.end(),
                  [&](const auto& a, const auto& b) { return key(a) < key(b); });
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());

        DetectionHitTests::EnsureUniqueHitsOnly(hits);
        EXPECT_EQ(hits, expected) << shape.ordered << " in order, " << shape.after << " after";
    }
}

} // namespace
