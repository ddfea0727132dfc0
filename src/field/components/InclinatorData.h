#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Reach of an inclinator: a plant this far from the centre of the shape that hit it bends by the
// kind's bias alone. 4 bytes
struct InclinatorData {
    ECS_COMPONENT("Field.InclinatorData");
    float LargestExtentLength = 0.0f;
};

} // namespace Field
