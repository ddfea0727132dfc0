#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Detection radius of a plant, from its kind. 4 bytes
struct RadiusData {
    ECS_COMPONENT("Field.RadiusData");
    float Value = 0.0f;
};

} // namespace Field
