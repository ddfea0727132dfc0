#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <cstdint>

namespace HarvestResources {

// The harvest value a dropped sheaf carries; whoever picks it up gathers this much. 8 bytes
struct SheafData {
    ECS_COMPONENT("HarvestResources.SheafData");
    std::int64_t Value = 0;
};

} // namespace HarvestResources
