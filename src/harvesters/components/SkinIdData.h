#pragma once
#include "engine/ecs/ComponentTraits.h"
#include "progress/FixedString.h"

namespace Harvesters {

// The id of the skin a harvester wears. 32 bytes
struct SkinIdData {
    ECS_COMPONENT("Harvesters.SkinIdData");
    Progress::FixedString<32> Value;
};

} // namespace Harvesters
