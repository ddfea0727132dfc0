#pragma once
// Base of the detection systems whose detectors carry boxes; a concrete one runs in the detector
// group unless it declares a group of its own.
#include "detection/DetectionSystem.h"
#include "detection/DetectorSystemGroup.h"

namespace Detection::Systems {

class Box2DDetectionSystem : public DetectionSystem {
    ECS_ABSTRACT_SYSTEM(Box2DDetectionSystem, DetectionSystem, "Detection.Systems.Box2DDetectionSystem");
    ECS_PLACEMENT(ECS::InGroup<DetectorSystemGroup>());

    // A circle (a plant) against a detector box.
    template <class THits>
    static bool TestOBBToCircleHit(const Field::OBB2DData& box, glm::vec2 point, float radius,
                                   ECS::Entity entity, THits& hits) {
        return DetectionHitTests::TestOBBToCircleHit(box, point, radius, entity, hits);
    }
    // Another box (a sheaf) against a detector box.
    template <class THits>
    static bool TestOBBToOBBHit(const Field::OBB2DData& detector, const Field::OBB2DData& other,
                                ECS::Entity entity, THits& hits) {
        return DetectionHitTests::TestOBBToOBBHit(detector, other, entity, hits);
    }

protected:
    Box2DDetectionSystem() = default;
};

} // namespace Detection::Systems
