#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace HybridTransformations {

// Tag: Transform world position -> Position, before the simulation.
struct SyncPositionToEntity {
    ECS_COMPONENT("HybridTransformations.SyncPositionToEntity");
};

} // namespace HybridTransformations
