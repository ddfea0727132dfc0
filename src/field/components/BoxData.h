#pragma once
#include "engine/ecs/ComponentTraits.h"
#include "field/OBB2DData.h"

namespace Field {

// The ground-plane box of a moving harvestable (a dropped sheaf): what the sheaf index stores
// and what a reel's box is tested against. 52 bytes
struct BoxData {
    ECS_COMPONENT("Field.BoxData");
    OBB2DData Value;
};

} // namespace Field
