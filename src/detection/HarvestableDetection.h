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

namespace Detection {

struct HarvestableDetection {
    // Candidates are visited in place (no list): a reaper's sweep covers thousands of plants, and a
    // list kept for them would have to be as large on every worker.

    // Plants against every box of a detector.
    template <class THits>
    static void TestBoxToCirclePoints(const Field::StaticHarvestableTree& tree,
                                      std::span<const Components::DetectionBox2DData> boxes, THits& hits) {
        TestBoxes(tree, boxes, hits);
        DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }
    // The same for an empty hit list, with the hits on entities isLive(entity) holds for (the
    // plants still standing) first, ordered, and the stale ones after them unsorted (see
    // DetectionHitTests::LiveFirstUniqueInPlace): what a collector reads comes in the same order.
    template <class THits, class Live>
    static void TestBoxToCirclePoints(const Field::StaticHarvestableTree& tree,
                                      std::span<const Components::DetectionBox2DData> boxes, THits& hits,
                                      const Live& isLive) {
        const bool empty = BufferView(hits).empty();
        TestBoxes(tree, boxes, hits);
        const auto view = BufferView(hits);
        // One query visits an element once, and copies share their shape's centre, so with a
        // centre per box no copies can be among the stale hits.
        if (!empty || view.size() > DetectionHitTests::MaxLiveFirstHits || !CentresApart(boxes)) {
            DetectionHitTests::EnsureUniqueHitsOnly(hits);
            return;
        }
        bool live[DetectionHitTests::MaxLiveFirstHits];
        for (std::size_t i = 0; i < view.size(); ++i)
            live[i] = isLive(view[i].Entity);
        BufferTruncate(hits, DetectionHitTests::LiveFirstUniqueInPlace(view, {live, view.size()}));
    }

    // Sheaves against every box of a detector. When none is hit the list stays as it was (it
    // holds no copies already), whatever order the plant step left it in.
    template <class THits>
    static void TestBoxToBoxPoints(const Field::DynamicHarvestableTree& tree,
                                   std::span<const Components::DetectionBox2DData> boxes, THits& hits) {
        const std::size_t before = BufferView(hits).size();
        for (const auto& box : boxes)
            tree.ForEachInRange(box.AABB, [&](const Field::DynamicHarvestableTree::Element& c) {
                DetectionHitTests::TestOBBToOBBHit(box.OBB, c.Value.OBB, c.Value.Entity, hits);
            });
        if (BufferView(hits).size() != before) DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }

    // Plants and sheaves against every circle of a detector.
    template <class THits>
    static void TestCirclePoints(const Field::StaticHarvestableTree& staticTree,
                                 const Field::DynamicHarvestableTree& dynamicTree,
                                 std::span<const Components::DetectionCircleData> circles, THits& hits) {
        for (const auto& circle : circles) {
            const glm::vec2 center = circle.Position();
            staticTree.ForEachInRange(circle.AABB, [&](const Field::StaticHarvestableTree::Element& c) {
                DetectionHitTests::TestCircleToCircleHit(center, circle.Radius, c.Pos, c.Radius,
                                                         c.Value.Entity, hits);
            });
            dynamicTree.ForEachInRange(circle.AABB, [&](const Field::DynamicHarvestableTree::Element& c) {
                DetectionHitTests::TestCircleToOBBHit(center, circle.Radius, c.Value.OBB, c.Value.Entity,
                                                      hits);
            });
        }
        DetectionHitTests::EnsureUniqueHitsOnly(hits);
    }

private:
    template <class THits>
    static void TestBoxes(const Field::StaticHarvestableTree& tree,
                          std::span<const Components::DetectionBox2DData> boxes, THits& hits) {
        for (const auto& box : boxes)
            tree.ForEachInRange(box.AABB, [&](const Field::StaticHarvestableTree::Element& c) {
                DetectionHitTests::TestOBBToCircleHit(box.OBB, c.Pos, c.Radius, c.Value.Entity, hits);
            });
    }
    static bool CentresApart(std::span<const Components::DetectionBox2DData> boxes) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A NaN centre equals none, and its hits are copies of none either.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].OBB.Center == boxes[j].OBB.Center) return false;
        }
        return true;
    }
};

} // namespace Detection
