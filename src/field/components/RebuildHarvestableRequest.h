#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Asks for the static plant index to be rebuilt; carried by an otherwise empty
// request entity that the rebuild destroys. Several requests in one frame cause one rebuild.
struct RebuildHarvestableRequest {
    ECS_COMPONENT("Field.RebuildHarvestableRequest");
};

} // namespace Field
