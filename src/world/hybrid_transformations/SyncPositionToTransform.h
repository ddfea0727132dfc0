#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace HybridTransformations {

// Tag: Position -> transform world position, after the simulation.
struct SyncPositionToTransform {
    ECS_COMPONENT("HybridTransformations.SyncPositionToTransform");
};

} // namespace HybridTransformations
