// Harvestable detection on real indexes: the candidate margin decides what a reel can mow, shapes
// that overlap each report their hits, and sheaves and circles follow their own exact tests.
#include "detection/HarvestableDetection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Detection::HarvestableDetection;
using namespace Detection::Components;
using Detection::DetectionHitTests;
using Field::OBB2DData;

constexpr float PlantRadius = 0.3f;

struct Fixture {
    Field::StaticHarvestableTree plants{6, 16, 64};
    Field::DynamicHarvestableTree sheaves{6, 16, 64};
    std::vector<DetectionHit2D> hits;

    // Plants given by index and position, plus a far patch so the tree has real structure.
    void Plant(std::vector<std::pair<int, glm::vec2>> placed) {
        std::vector<Field::StaticHarvestableTree::Element> elements;
        for (const auto& [index, at] : placed)
            elements.push_back({at, PlantRadius, {ECS::Entity{index, 1}}});
        for (int i = 0; i < 200; ++i)
            elements.push_back(
                {{40.0f + float(i % 20), 40.0f + float(i / 20)}, PlantRadius, {ECS::Entity{1000 + i, 1}}});
        plants.ClearAndBulkInsert(elements);
    }
    void TestBoxToCirclePoints(std::span<const DetectionBox2DData> boxes) {
        HarvestableDetection::TestBoxToCirclePoints(plants, boxes, hits);
    }
    std::vector<int> HitIndices() const {
        std::vector<int> out;
        for (const auto& h : hits)
            out.push_back(h.Entity.Index);
        std::sort(out.begin(), out.end());
        return out;
    }
};

DetectionBox2DData Reel(glm::vec2 center, float yaw = 0.0f) {
    return DetectionBox2DData::FromMarker({center.x, 0.0f, center.y}, {8.0f, 1.0f, 3.0f}, yaw);
}

TEST(HarvestableDetectionTest, APlantJustOutsideTheReelIsMowedOnlyWithinTheCandidateMargin) {
    Fixture f;
    // The reel spans x -4..4, y -1.5..1.5; the margin is 0.7 x 0.3 = 0.21.
    f.Plant(
        {{1, {4.2f, 0.0f}}, {2, {4.25f, 0.0f}}, {3, {0.0f, -1.7f}}, {4, {-4.0f, 1.5f}}, {5, {0.0f, 1.8f}}});
    const DetectionBox2DData reel[] = {Reel({0.0f, 0.0f})};
    f.TestBoxToCirclePoints(reel);
    // 2 is 0.25 outside: its circle reaches the reel, but it is never a candidate. 5 is a candidate
    // whose circle only touches the margin, not the reel.
    EXPECT_EQ(f.HitIndices(), (std::vector<int>{1, 3, 4}));
}

TEST(HarvestableDetectionTest, OverlappingReelBoxesEachReportTheirHits) {
    Fixture f;
    f.Plant({{1, {0.5f, 0.0f}}, {2, {-3.0f, 0.0f}}});
    const DetectionBox2DData reels[] = {Reel({0.0f, 0.0f}), Reel({1.0f, 0.0f}, 90.0f), Reel({0.0f, 0.0f})};
    f.TestBoxToCirclePoints(reels);
    // Plant 1 lies in both distinct boxes; the third box is a copy of the first and adds nothing.
    ASSERT_EQ(f.HitIndices(), (std::vector<int>{1, 1, 2}));
    int fromFirst = 0, fromSecond = 0;
    for (const auto& h : f.hits) {
        if (h.Entity.Index != 1) continue;
        fromFirst += h.DetectorPos == glm::vec2(0.0f, 0.0f);
        fromSecond += h.DetectorPos == glm::vec2(1.0f, 0.0f);
        EXPECT_EQ(h.HitAtPos, glm::vec2(0.5f, 0.0f));
    }
    EXPECT_EQ(fromFirst, 1);
    EXPECT_EQ(fromSecond, 1);
}

TEST(HarvestableDetectionTest, ADetectorWithoutShapesGetsNoHits) {
    Fixture f;
    f.Plant({{1, {0.0f, 0.0f}}});
    f.TestBoxToCirclePoints({});
    EXPECT_TRUE(f.hits.empty());
}

TEST(HarvestableDetectionTest, SheavesAreHitByOverlapAndAppendToThePlantHits) {
    Fixture f;
    f.Plant({{1, {0.0f, 0.0f}}});
    // Sheaf boxes 1 x 0.5 with the radius of their half diagonal.
    const glm::vec2 half{0.5f, 0.25f};
    const float radius = 0.56f;
    std::vector<Field::DynamicHarvestableTree::Element> sheaves{
        {{0.0f, 1.75f},
         radius,
         {ECS::Entity{20, 1}, OBB2DData({0.0f, 1.75f}, half, 0.0f)}}, // touches the top edge
        {{0.0f, 1.76f}, radius, {ECS::Entity{21, 1}, OBB2DData({0.0f, 1.76f}, half, 0.0f)}}, // a hair above
        {{4.3f, 0.0f}, radius, {ECS::Entity{22, 1}, OBB2DData({4.3f, 0.0f}, half, 0.0f)}}, // overlaps the end
    };
    f.sheaves.ClearAndBulkInsert(sheaves);
    const DetectionBox2DData reel[] = {Reel({0.0f, 0.0f})};
    f.TestBoxToCirclePoints(reel);
    HarvestableDetection::TestBoxToBoxPoints(f.sheaves, reel, f.hits);
    EXPECT_EQ(f.HitIndices(), (std::vector<int>{1, 20, 22}));
}

// With a liveness test the reel's list holds the same hits, the standing plants first in entity
// order; a sheaf step that hits nothing leaves it as it is, one that hits orders it whole; boxes
// sharing a centre order it whole too, so their copies still go.
TEST(HarvestableDetectionTest, StandingPlantsComeFirstInOrderAndNothingIsLost) {
    std::vector<std::pair<int, glm::vec2>> placed;
    for (int i = 0; i < 40; ++i)
        placed.push_back({(i * 17) % 40 + 1, {-3.9f + 0.2f * float(i), 0.3f * float(i % 9) - 1.2f}});
    const auto standing = [](ECS::Entity e) { return e.Index % 3 == 0; };
    struct Case {
        std::vector<DetectionBox2DData> boxes;
        bool sheafHit;
        bool split; // standing plants first, the rest unsorted after them
    };
    const Case cases[] = {{{Reel({0.0f, 0.0f})}, false, true},
                          {{Reel({0.0f, 0.0f})}, true, false},
                          {{Reel({0.0f, 0.0f}), Reel({0.5f, 0.0f}, 30.0f)}, false, true},
                          {{Reel({0.0f, 0.0f}), Reel({0.0f, 0.0f})}, false, false}};
    for (const Case& c : cases) {
        Fixture plain, live;
        plain.Plant(placed);
        live.Plant(placed);
        std::vector<Field::DynamicHarvestableTree::Element> sheaf;
        if (c.sheafHit)
            sheaf.push_back(
                {{1.0f, 0.0f}, 0.5f, {ECS::Entity{500, 1}, OBB2DData({1.0f, 0.0f}, {0.5f, 0.25f}, 0.0f)}});
        plain.sheaves.ClearAndBulkInsert(sheaf);
        live.sheaves.ClearAndBulkInsert(sheaf);
        HarvestableDetection::TestBoxToCirclePoints(plain.plants, c.boxes, plain.hits);
        HarvestableDetection::TestBoxToBoxPoints(plain.sheaves, c.boxes, plain.hits);
        HarvestableDetection::TestBoxToCirclePoints(live.plants, c.boxes, live.hits, standing);
        HarvestableDetection::TestBoxToBoxPoints(live.sheaves, c.boxes, live.hits);

        ASSERT_GT(plain.hits.size(), 10u);
        std::vector<DetectionHit2D> same = live.hits;
        DetectionHitTests::EnsureUniqueHitsOnly(same);
        EXPECT_EQ(same, plain.hits) << "the same hits, none lost or copied";
        std::vector<DetectionHit2D> front, plainFront;
        for (const auto& h : live.hits)
            if (standing(h.Entity)) front.push_back(h);
        for (const auto& h : plain.hits)
            if (standing(h.Entity)) plainFront.push_back(h);
        EXPECT_EQ(front, plainFront) << "standing plants in the order of the plain list";
        if (c.split) {
            EXPECT_TRUE(std::equal(front.begin(), front.end(), live.hits.begin()));
            EXPECT_NE(live.hits, plain.hits) << "the mowed ones were left unsorted";
        } else {
            EXPECT_EQ(live.hits, plain.hits);
        }
    }
}

TEST(HarvestableDetectionTest, CirclesHitPlantsWithinBothRadiiAndSheavesWithinTheirOwn) {
    Fixture f;
    f.Plant({{1, {1.3f, 0.0f}}, {2, {1.31f, 0.0f}}});
    std::vector<Field::DynamicHarvestableTree::Element> sheaves{
        {{0.0f, 1.5f},
         0.5f,
         {ECS::Entity{20, 1}, OBB2DData({0.0f, 1.5f}, {0.5f, 0.5f}, 0.0f)}}, // edge at 1.0
        {{0.0f, -1.51f}, 0.5f, {ECS::Entity{21, 1}, OBB2DData({0.0f, -1.51f}, {0.5f, 0.5f}, 0.0f)}},
    };
    f.sheaves.ClearAndBulkInsert(sheaves);
    const DetectionCircleData circle[] = {DetectionCircleData::Make({0.0f, 0.0f}, 1.0f)};
    HarvestableDetection::TestCirclePoints(f.plants, f.sheaves, circle, f.hits);
    EXPECT_EQ(f.HitIndices(), (std::vector<int>{1, 20}));
    EXPECT_EQ(circle[0].AABB.Extents, glm::vec2(2.0f, 2.0f));
}

} // namespace
