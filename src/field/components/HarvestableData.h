#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <cstdint>

namespace Field {

// Marks a plant (or a dropped sheaf) as something a reel can mow; names its kind. 4 bytes
struct HarvestableData {
    ECS_COMPONENT("Field.HarvestableData");
    std::int32_t PlantDataResourceId = 0; // resource id of the plant kind
};

} // namespace Field
