#pragma once
// The work of the harvestable detection jobs for one detector: candidates from the plant and sheaf
// indexes, exact tests, duplicates removed. A plant is hit by a box when its centre lies within its
// own radius of the box and by a circle when the centres are closer than the sum of the radii; a
// sheaf is hit by a box when the boxes overlap and by a circle when its box comes within the
// circle's radius of the centre. Candidates come from the indexes' enlarged queries, so a plant whose
// centre lies outside a shape's query box by more than the index margin is never tested.
#include "detection/DetectionBox2DData.h"
#include "detection/DetectionCircleData.h"
#include "detection/DetectionHitTests.h"
#include "field/HarvestableQuadData.h"

#include <span>
#include <vector>

namespace Detection {

struct HarvestableDetection {
    // Room the candidate lists start with.
    // Enough for the widest reel or bending circle on the densest field, so a match never grows them.
    static constexpr int ResultsInitialCapacity = 512;

    using StaticCandidates = std::vector<Field::StaticHarvestableTree::Element>;
    using DynamicCandidates = std::vector<Field::DynamicHarvestableTree::Element>;

    // Plants against every box of a detector.
    template <class THits>
    static void TestBoxToCirclePoints(const Field::StaticHarvestableTree& tree,
                                      std::span<const Components::DetectionBox2DData> boxes, THits& hits,
                                      StaticCandidates& candidates) {
        for (const auto& box : boxes) {
            tree.RangeQuery(box.AABB, candidates);
            for (const auto& c : candidates)
                DetectionHitTests::TestOBBToCircleHit(box.OBB, c.Pos, c.Radius, c.Value.Entity, hits);
        }
        DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }

    // Sheaves against every box of a detector.
    template <class THits>
    static void TestBoxToBoxPoints(const Field::DynamicHarvestableTree& tree,
                                   std::span<const Components::DetectionBox2DData> boxes, THits& hits,
                                   DynamicCandidates& candidates) {
        for (const auto& box : boxes) {
            tree.RangeQuery(box.AABB, candidates);
            for (const auto& c : candidates)
                DetectionHitTests::TestOBBToOBBHit(box.OBB, c.Value.OBB, c.Value.Entity, hits);
        }
        DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }

    // Plants and sheaves against every circle of a detector.
    template <class THits>
    static void TestCirclePoints(const Field::StaticHarvestableTree& staticTree,
                                 const Field::DynamicHarvestableTree& dynamicTree,
                                 std::span<const Components::DetectionCircleData> circles, THits& hits,
                                 StaticCandidates& staticCandidates, DynamicCandidates& dynamicCandidates) {
        for (const auto& circle : circles) {
            const glm::vec2 center = circle.Position();
            staticTree.RangeQuery(circle.AABB, staticCandidates);
            for (const auto& c : staticCandidates)
                DetectionHitTests::TestCircleToCircleHit(center, circle.Radius, c.Pos, c.Radius,
                                                         c.Value.Entity, hits);
            dynamicTree.RangeQuery(circle.AABB, dynamicCandidates);
            for (const auto& c : dynamicCandidates)
                DetectionHitTests::TestCircleToOBBHit(center, circle.Radius, c.Value.OBB, c.Value.Entity,
                                                      hits);
        }
        DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }
};

} // namespace Detection
