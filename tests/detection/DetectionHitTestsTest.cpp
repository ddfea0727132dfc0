// Hit tests: inclusive boundaries and the positions each hit records; duplicate removal.
#include "detection/DetectionHitTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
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
    for (const Shape shape :
         {Shape{40, 0}, Shape{40, 1}, Shape{60, 16}, Shape{60, 17}, Shape{0, 120}, Shape{0, 900}}) {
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

// Only the live hits are put in order and made unique, in front; the rest keep their order.
// Lists too long to split, or without a flag per hit, are ordered whole.
TEST(DetectionHitTestsTest, LiveHitsComeFirstInOrderAndTheRestKeepTheirs) {
    std::mt19937 random(5);
    const auto hitOn = [](int index) {
        return DetectionHit2D{ECS::Entity{index, 1}, {0, 0}, {float(index), 0}};
    };
    struct Case {
        int count;
        int liveEvery; // every liveEvery-th hit is live; 0: none
        int copies;    // live hits added a second time
        bool flagEach;
    };
    const Case cases[] = {{60, 7, 3, true}, {60, 1, 5, true},  {60, 0, 0, true}, {1, 1, 0, true},
                          {0, 0, 0, true},  {600, 7, 3, true}, {40, 3, 2, false}};
    for (const Case& c : cases) {
        std::vector<int> order(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            order[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(order.begin(), order.end(), random);
        const auto isLive = [&](int index) { return c.liveEvery > 0 && index % c.liveEvery == 0; };
        std::vector<DetectionHit2D> hits;
        for (const int index : order)
            hits.push_back(hitOn(index));
        for (int k = 0, added = 0; k < c.count && added < c.copies; ++k)
            if (isLive(order[static_cast<std::size_t>(k)])) {
                hits.push_back(hitOn(order[static_cast<std::size_t>(k)]));
                ++added;
            }
        std::vector<bool> flags;
        for (const DetectionHit2D& h : hits)
            flags.push_back(isLive(h.Entity.Index));
        std::unique_ptr<bool[]> live(new bool[hits.size() + 1]);
        std::copy(flags.begin(), flags.end(), live.get());

        std::vector<int> expectedLive, expectedRest;
        for (const DetectionHit2D& h : hits)
            (isLive(h.Entity.Index) ? expectedLive : expectedRest).push_back(h.Entity.Index);
        std::sort(expectedLive.begin(), expectedLive.end());
        expectedLive.erase(std::unique(expectedLive.begin(), expectedLive.end()), expectedLive.end());
        const bool whole = !c.flagEach || hits.size() > DetectionHitTests::MaxLiveFirstHits;
        std::vector<int> expected = expectedLive;
        expected.insert(expected.end(), expectedRest.begin(), expectedRest.end());
        if (whole) std::sort(expected.begin(), expected.end());

        const std::size_t kept = DetectionHitTests::LiveFirstUniqueInPlace(
            hits, {live.get(), c.flagEach ? hits.size() : hits.size() / 2});
        std::vector<int> got;
        for (std::size_t i = 0; i < kept; ++i)
            got.push_back(hits[i].Entity.Index);
        EXPECT_EQ(got, expected) << c.count << " hits, live every " << c.liveEvery;
    }
}

} // namespace
