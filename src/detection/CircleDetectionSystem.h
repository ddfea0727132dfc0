#pragma once
// Base of the detection systems whose detectors carry circles; a concrete one runs in the detector
// group unless it declares a group of its own.
#include "detection/DetectionSystem.h"
#include "detection/DetectorSystemGroup.h"

namespace Detection::Systems {

class CircleDetectionSystem : public DetectionSystem {
    ECS_ABSTRACT_SYSTEM(CircleDetectionSystem, DetectionSystem, "Detection.Systems.CircleDetectionSystem");
    ECS_PLACEMENT(ECS::InGroup<DetectorSystemGroup>());

    // A circle (a plant) against a detector circle.
    template <class THits>
    static bool TestCircleToCircleHit(glm::vec2 detectorCenter, float detectorRadius, glm::vec2 point,
                                      float pointRadius, ECS::Entity entity, THits& hits) {
        return DetectionHitTests::TestCircleToCircleHit(detectorCenter, detectorRadius, point, pointRadius,
                                                        entity, hits);
    }
    // A box (a sheaf) against a detector circle.
    template <class THits>
    static bool TestCircleToOBBHit(glm::vec2 detectorCenter, float detectorRadius,
                                   const Field::OBB2DData& box, ECS::Entity entity, THits& hits) {
        return DetectionHitTests::TestCircleToOBBHit(detectorCenter, detectorRadius, box, entity, hits);
    }

protected:
    CircleDetectionSystem() = default;
};

} // namespace Detection::Systems
