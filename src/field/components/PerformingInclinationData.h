#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/vec2.hpp>

namespace Field {

// Carried by a plant that an inclinator hit in the previous frame: the inclinator's reach and the
// centre of the shape that hit it, from which the plant bends away. 12 bytes
struct PerformingInclinationData {
    ECS_COMPONENT("Field.PerformingInclinationData");
    float LargestExtentLength = 0.0f;
    glm::vec2 FromPosition{0.0f};
};

} // namespace Field
