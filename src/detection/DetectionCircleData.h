#pragma once
// One detection circle of a detector entity. Its query box has half extents of twice the radius,
// which leaves candidates well inside for the exact test.
#include "engine/ecs/ComponentTraits.h"
#include "field/AABB2D.h"

#include <glm/vec2.hpp>

namespace Detection::Components {

// 20 bytes
struct DetectionCircleData {
    ECS_BUFFER("Detection.DetectionCircleData", 4);
    Field::AABB2D AABB; // centred on the circle
    float Radius = 0.0f;

    glm::vec2 Position() const { return AABB.Center; }

    static DetectionCircleData Make(glm::vec2 center, float radius) {
        return DetectionCircleData{Field::AABB2D{center, {2.0f * radius, 2.0f * radius}}, radius};
    }
};

} // namespace Detection::Components
