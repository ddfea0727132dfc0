#pragma once
// One detection box of a detector entity and the axis-aligned box that encloses it.
#include "engine/ecs/ComponentTraits.h"
#include "field/AABB2D.h"
#include "field/OBB2DData.h"

#include <glm/vec3.hpp>

namespace Detection::Components {

// 68 bytes
struct DetectionBox2DData {
    ECS_BUFFER("Detection.DetectionBox2DData", 4);
    Field::OBB2DData OBB;
    Field::AABB2D AABB;

    // The box a marker transform stands for: centre (world x, world z), half extents half the
    // world scale on x and z, rotated by the world yaw in degrees.
    static DetectionBox2DData FromMarker(glm::vec3 worldPosition, glm::vec3 worldScale,
                                         float worldYawDegrees) {
        const Field::OBB2DData box({worldPosition.x, worldPosition.z},
                                   {worldScale.x * 0.5f, worldScale.z * 0.5f}, worldYawDegrees);
        return DetectionBox2DData{box, box.ToEncapsulatedAABB()};
    }
};

} // namespace Detection::Components
