#pragma once
// The exact hit tests every detection system uses, and duplicate removal. Each test appends at
// most one hit to the given list; every comparison is inclusive, so touching shapes hit.
#include "detection/DetectionHit2D.h"
#include "detection/HitBuffer.h"
#include "field/OBB2DData.h"
#include "field/SATExt.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <span>

namespace Detection {

struct DetectionHitTests {
    using Hit = Components::DetectionHit2D;

    // A circle (a plant) against a detector box: hit when its centre lies within its radius of the box.
    template <class THits>
    static bool TestOBBToCircleHit(const Field::OBB2DData& box, glm::vec2 point, float radius,
                                   ECS::Entity entity, THits& hits) {
        if (!(box.SqrDistToPoint(point) <= radius * radius)) return false;
        BufferAdd(hits, Hit{entity, box.Center, point});
        return true;
    }
    // Another box (a sheaf) against a detector box, by the separating-axis test.
    template <class THits>
    static bool TestOBBToOBBHit(const Field::OBB2DData& detector, const Field::OBB2DData& other,
                                ECS::Entity entity, THits& hits) {
        if (!Field::SATExt::Intersects(detector, other)) return false;
        BufferAdd(hits, Hit{entity, detector.Center, other.Center});
        return true;
    }
    // A circle (a plant) against a detector circle: hit when the centres are within the sum of the radii.
    template <class THits>
    static bool TestCircleToCircleHit(glm::vec2 detectorCenter, float detectorRadius, glm::vec2 point,
                                      float pointRadius, ECS::Entity entity, THits& hits) {
        const glm::vec2 d = point - detectorCenter;
        const float reach = detectorRadius + pointRadius;
        if (!(d.x * d.x + d.y * d.y <= reach * reach)) return false;
        BufferAdd(hits, Hit{entity, detectorCenter, point});
        return true;
    }
    // A box (a sheaf) against a detector circle: hit when the box comes within the radius of the centre.
    template <class THits>
    static bool TestCircleToOBBHit(glm::vec2 detectorCenter, float detectorRadius,
                                   const Field::OBB2DData& box, ECS::Entity entity, THits& hits) {
        if (!(box.SqrDistToPoint(detectorCenter) <= detectorRadius * detectorRadius)) return false;
        BufferAdd(hits, Hit{entity, detectorCenter, box.Center});
        return true;
    }

    // Removes hits equal in all fields to an earlier one; returns the new length. Hits on one entity
    // from different shapes differ in DetectorPos and both stay. The survivors end up ordered by
    // entity, then positions, whatever order they came in; nothing is allocated.
    static std::size_t UniqueHitsInPlace(std::span<Hit> hits);

    template <class THits> static void EnsureUniqueHitsOnly(THits& hits) {
        BufferTruncate(hits, UniqueHitsInPlace(BufferView(hits)));
    }

    // Longest list LiveFirstUniqueInPlace splits; longer ones are ordered whole.
    static constexpr std::size_t MaxLiveFirstHits = 512;
    // For lists of which readers use only some hits (live[i] set): those are ordered and made
    // unique as UniqueHitsInPlace does and put first; the others follow in the order they came,
    // unsorted. The others must hold no copies. Returns the new length; nothing is allocated. A
    // reel's list is mostly plants mowed in earlier frames, still in the index: only the few it
    // mows now need the order. Longer lists, or live shorter than hits, are ordered whole, which
    // puts the live hits in the same order.
    static std::size_t LiveFirstUniqueInPlace(std::span<Hit> hits, std::span<const bool> live);
};

} // namespace Detection
